#pragma once
#include <cstdint>
#include <typeinfo>

namespace engine {

// How components are told apart (Component::Kinds and As), cheaply enough for the widget walks
// that ask every component of a tree what it is, twice a frame. Each concrete class of component
// is given a small number when one of its objects is attached to a scene object (its class is
// final by then), and each question (a list of up to seven classes) keeps one byte per number:
// which of the classes it is, once learnt. The first time per class and question is one
// dynamic_cast per class asked about; every later time is a byte read. The numbers are spent
// once kMaxTypes classes have been seen; components of the classes after that, and components not
// attached, are cast each time. Safe from any thread; a number says nothing about behaviour, only
// where an answer is kept.
class ComponentTypes {
public:
    static constexpr uint16_t kUnknown = 0;
    static constexpr uint16_t kMaxTypes = 1024;
    // What an answer reads before it is learnt; a learnt one has bit i for the i-th class asked
    // about, of seven at most, so never all eight.
    static constexpr uint8_t kUnlearnt = 0xff;

    // The number of the class `type`, from 1 up; kUnknown once the numbers are spent.
    static uint16_t NumberOf(const std::type_info& type);

    // One question's answers: of[n] for class number n, read and written through std::atomic_ref.
    struct Answers {
        uint8_t of[kMaxTypes];
        constexpr Answers() : of() {
            for (uint8_t& answer : of) answer = kUnlearnt;
        }
    };
    // Which of Ts a component of class number n is, or kUnlearnt; set up before any code runs.
    template <class... Ts>
    static Answers answers;
};

// Out of the class, where Answers is complete, so that it is built before any code runs.
template <class... Ts>
constinit ComponentTypes::Answers ComponentTypes::answers{};

}  // namespace engine
