#include "engine/core/FastCast.h"

#include <tuple>
#include <type_traits>
#include <utility>

#include <gtest/gtest.h>

using engine::FastCast;

namespace {

// A small class tree of its own: a base with two branches, one of them a second base down the
// line, so that a cast must move the pointer.
struct Base {
    virtual ~Base() = default;
    int base = 0;
};
struct Left : Base {
    int left = 1;
};
struct Right : Base {
    int right = 2;
};
struct Mixin {
    virtual ~Mixin() = default;
    int mixin = 3;
};
struct LeftAndMixin : Left, Mixin {
    int both = 4;
};

// Many types, more than the table holds, half of them Lefts: one question (is it a Left?) asked
// of them all must still get each one's own answer.
template <int N>
struct Many : std::conditional_t<N % 2 == 0, Left, Right> {};

template <int... Ns>
int CorrectAnswers(std::integer_sequence<int, Ns...>) {
    static std::tuple<Many<Ns>...> objects;
    Base* all[] = {static_cast<Base*>(&std::get<Many<Ns>>(objects))...};
    int right = 0;
    for (int round = 0; round < 3; ++round) {
        for (int i = 0; i < static_cast<int>(sizeof...(Ns)); ++i) {
            Left* left = FastCast<Left>(all[i]);
            right += i % 2 == 0 ? left == dynamic_cast<Left*>(all[i]) && left : left == nullptr;
            right += (FastCast<Right>(all[i]) != nullptr) == (i % 2 == 1);
        }
    }
    return right;
}

}  // namespace

TEST(FastCast, AnswersAsDynamicCastDoesTheFirstTimeAndEveryTimeAfter) {
    LeftAndMixin both;
    Right right;
    Base* asBase = &both;
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        EXPECT_EQ(FastCast<Left>(asBase), dynamic_cast<Left*>(asBase));
        EXPECT_EQ(FastCast<LeftAndMixin>(asBase), &both);
        EXPECT_EQ(FastCast<Right>(asBase), nullptr);
        // Across the tree: the pointer moves to the other base.
        Mixin* mixin = FastCast<Mixin>(asBase);
        ASSERT_EQ(mixin, static_cast<Mixin*>(&both));
        EXPECT_EQ(mixin->mixin, 3);
        EXPECT_EQ(FastCast<const Right>(static_cast<const Base*>(&right)), &right);
        EXPECT_EQ(FastCast<Left>(static_cast<Base*>(&right)), nullptr);
        EXPECT_EQ(FastCast<Left>(static_cast<Base*>(nullptr)), nullptr);
    }
}

TEST(FastCast, MoreTypesThanTheTableHoldsStillAnswerEachForItself) {
    // 100 types, each asked whether it is a Left and whether it is a Right, three times over.
    EXPECT_EQ(CorrectAnswers(std::make_integer_sequence<int, 100>{}), 3 * 2 * 100);
}
