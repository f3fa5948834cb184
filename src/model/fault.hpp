#pragma once

#include <string_view>

namespace wavesynth {

// The faults that end a run. Each one's text is the exact message the user
// sees in the fault report.
enum class FaultKind { Overflow, DivisionByZero, IllegalFunctionCall, TypeMismatch };

constexpr std::string_view faultMessage(FaultKind kind) {
    switch (kind) {
    case FaultKind::Overflow: return "Overflow";
    case FaultKind::DivisionByZero: return "Division by zero";
    case FaultKind::IllegalFunctionCall: return "Illegal function call";
    case FaultKind::TypeMismatch: return "Type mismatch";
    }
    return "";
}

// The one exception type of the program: thrown only by raiseFault, caught
// only by runProgram, which prints the report and ends the run.
struct Fault {
    FaultKind kind;
};

[[noreturn]] inline void raiseFault(FaultKind kind) { throw Fault{kind}; }

}  // namespace wavesynth
