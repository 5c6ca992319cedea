/*
 * Compares what the traced buttons and texts show now with what was last said of them, and emits
 * an event for each difference. Check walks a flat, noted copy of the canvases' trees, stamps each
 * traced widget it meets with the check's number and queues the changes. Widgets without the
 * current stamp count as gone. The queue is said only after the walk, once SayGone has reported
 * the buttons that went.
 */
#include "ui/UITraceWatcher.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/ui/UIText.h"

#include "ui/UITreeWalk.h"

namespace engine {

void UITraceWatcher::Check(const std::vector<Canvas*>& canvases, const CanvasMetrics& metrics) {
    // A new number makes every stamp of the last check stale at once, with nothing to reset.
    ++check_;
    changes_.clear();
    if (!notedTrees_.Same(canvases)) Note(canvases);
    // The noted objects in tree order, each placed from its parent's place, as a walk of the
    // whole tree would place it; an inactive one hides everything below it.
    for (const NotedCanvas& range : notedRanges_) {
        // The widgets of a skipped canvas keep their old stamp, which is how they are found to
        // have gone.
        if (!range.canvas->Showing()) continue;
        nodes_[range.first] = UILayoutNode::Root(*range.canvas, metrics);
        for (uint32_t i = range.first; i < range.end;) {
            const Noted& n = notedObjects_[i];
            // A parent is noted before its children, so its node has already been placed in this
            // check.
            if (i != range.first) nodes_[i] = nodes_[n.parent].Child(*n.object, n.parts);
            // When Visit refuses, the whole subtree is jumped: an inactive object at 3 whose end
            // is 7 sends the walk on to 7.
            i = Visit(n, nodes_[i], metrics) ? i + 1 : n.end;
        }
    }
    SayGone();
    for (const Change& c : changes_) {
        if (c.button) SayButton(*c.button);
        if (c.text) SayText(*c.text);
    }
    changes_.clear();
    // Texts the walk did not meet are hidden: showing again, they are news again.
    size_t kept = 0;
    for (size_t i = 0; i < shownTexts_.size(); ++i) {
        UIText* t = shownTexts_[i].Get();
        if (!t) continue;
        if (t->traced_->seen != check_) t->traced_->visible = false;
        if (!t->traced_->visible) continue;
        // The list is closed up in place and keeps its order; the test avoids moving an entry onto
        // itself.
        if (kept != i) shownTexts_[kept] = std::move(shownTexts_[i]);
        ++kept;
    }
    shownTexts_.resize(kept);
}

void UITraceWatcher::Note(const std::vector<Canvas*>& canvases) {
    // Room kept from one noting to the next: a steady frame allocates nothing.
    notedRanges_.clear();
    notedObjects_.clear();
    notedSayers_.clear();
    for (Canvas* c : canvases) {
        auto first = static_cast<uint32_t>(notedObjects_.size());
        // A canvas's own object passes its own index as the parent, which Check never reads. A
        // tree with nothing to say leaves no range.
        if (NoteTree(c->Owner(), first))
            notedRanges_.push_back({c, first, static_cast<uint32_t>(notedObjects_.size())});
    }
    nodes_.resize(notedObjects_.size());
    notedTrees_.Take(canvases);
}

bool UITraceWatcher::NoteTree(SceneObject& object, uint32_t parent) {
    auto at = static_cast<uint32_t>(notedObjects_.size());
    auto firstSayer = static_cast<uint32_t>(notedSayers_.size());
    for (const auto& c : object.Components()) {
        if (c->IsAlive() && c->Kinds<UIButton, UIText>() != 0) notedSayers_.push_back(c.get());
    }
    auto endSayer = static_cast<uint32_t>(notedSayers_.size());
    // Noted before its children to keep tree order; the end stays 0 until the subtree's size is
    // known.
    notedObjects_.push_back({&object, parent, 0, firstSayer, endSayer, UILayoutParts::Of(object)});
    bool says = endSayer != firstSayer;
    for (Transform* child : object.GetTransform().Children()) {
        SceneObject& o = child->Owner();
        // NoteTree comes before `says` is set and does not depend on it, so the later children are
        // noted too once one has spoken.
        if (o.IsAlive() && !HoldsCanvas(o) && NoteTree(o, at)) says = true;
    }
    if (!says) {
        // Each child that had nothing to say has already taken itself back, so this removes just
        // the object's own entry.
        notedObjects_.resize(at);
        notedSayers_.resize(firstSayer);
        return false;
    }
    // Reached by index, because noting the children may have moved the vector's storage.
    notedObjects_[at].end = static_cast<uint32_t>(notedObjects_.size());
    return true;
}

void UITraceWatcher::SayGone() {
    // What the walk did not meet is gone: destroyed, under an inactive object, or in a canvas
    // that no longer shows.
    size_t kept = 0;
    for (size_t i = 0; i < shown_.size(); ++i) {
        Shown& s = shown_[i];
        // A button hidden while its object was still walked was reported by SayButton; its entry
        // is dropped here at the next check.
        if (!s.said.visible) continue;  // said to have gone already
        UIButton* b = s.button.Get();
        if (b && b->runtime_->seen == check_) {
            if (kept != i) shown_[kept] = std::move(s);
            ++kept;
            continue;
        }
        s.said.visible = false;
        // The name comes from the entry, as the button may no longer exist.
        Say(s.name, s.said);
        // With the button's own record now hidden too, showing again counts as a change.
        if (b) b->runtime_->traced = s.said;
    }
    shown_.resize(kept);
}

bool UITraceWatcher::Visit(const Noted& n, const UILayoutNode& node, const CanvasMetrics& metrics) {
    if (!n.object->ActiveSelf()) return false;
    for (uint32_t i = n.firstSayer; i < n.endSayer; ++i) {
        Component* c = notedSayers_[i];
        const uint8_t kinds = c->Kinds<UIButton, UIText>();
        if (kinds & 1) {
            if (auto* b = static_cast<UIButton*>(c); !b->traceName.empty()) SeeButton(*b, node, metrics);
        } else if (kinds & 2) {
            if (auto* t = static_cast<UIText*>(c); !t->traceName.empty()) SeeText(*t, node);
        }
    }
    return true;
}

void UITraceWatcher::SeeButton(UIButton& b, const UILayoutNode& node, const CanvasMetrics& metrics) {
    b.runtime_->seen = check_;
    const UIButton::Traced& said = b.runtime_->traced;
    UIButton::Traced& now = b.runtime_->now;
    // Starting from the last state means a button that hides keeps its last rectangle.
    now = said;
    now.visible = node.Shows();
    if (!now.visible && !said.visible) return;  // nothing to say of a button nobody can see
    now.said = true;
    now.interactable = b.interactable && b.Enabled();
    if (now.visible) {
        UIBox px = metrics.ToPixels(node.RestingRect());
        now.x = static_cast<int>(std::lround(px.x));
        now.y = static_cast<int>(std::lround(px.y));
        // The edges are rounded, not the width: from 10.4 to 30.7 is 10 to 31, so 21 wide, though
        // the width of 20.3 alone would round to 20.
        now.w = static_cast<int>(std::lround(px.XMax())) - now.x;
        now.h = static_cast<int>(std::lround(px.YMax())) - now.y;
    }
    if (now != said) changes_.push_back({&b, nullptr});
}

void UITraceWatcher::SeeText(UIText& t, const UILayoutNode& node) {
    UIText::Traced& said = t.traced_.value;
    // Stamped even when hidden, so that Check can tell a text it met from one it did not.
    said.seen = check_;
    if (!node.Shows()) {
        said.visible = false;
        return;
    }
    if (said.visible && said.text == t.text) return;
    changes_.push_back({nullptr, &t});
}

void UITraceWatcher::SayButton(UIButton& b) {
    const UIButton::Traced& now = b.runtime_->now;
    b.runtime_->traced = now;
    Say(b.traceName, now);
    for (Shown& s : shown_) {
        if (s.button.Get() == &b) {
            s.said = now;
            return;
        }
    }
    if (now.visible) shown_.push_back({Ref<UIButton>(&b), b.traceName, now});
}

void UITraceWatcher::SayText(UIText& t) {
    UIText::Traced& said = t.traced_.value;
    // A text not marked visible is not in the list, since Check drops it when it hides. Testing
    // before the flag is set keeps it from being listed twice.
    if (!said.visible) shownTexts_.push_back(Ref<UIText>(&t));
    said.visible = true;
    said.text = t.text;
    engine_.Emit("label", {{"name", t.traceName}, {"text", t.text}});
}

void UITraceWatcher::Say(const std::string& name, const UIButton::Traced& s) {
    engine_.Emit("button", {{"name", name},
                            {"visible", s.visible},
                            {"interactable", s.interactable},
                            {"x", s.x},
                            {"y", s.y},
                            {"w", s.w},
                            {"h", s.h}});
}

}  // namespace engine
