// The interpreter: runs a compiled Program with the host's Bindings.
//
//   pascal::Interpreter vm(result.program, bindings);
//   vm.setVariable("BUTTON1", pascal::Value::object(button));
//   vm.run();                                  // the main block
//   vm.call(storedOnClick, {pascal::Value::object(button)}); // an event handler, later
//
// Run-time errors end the run with a RuntimeError that carries the message and the source position of
// the statement that failed; ExitProcess-style ends come as Halt. Host routines, methods and
// properties are bound once when the interpreter is made; a declared one without an implementation
// fails with "Name is not implemented yet" when it is called.
#pragma once

#include "pascal/bindings.h"
#include "pascal/program.h"
#include "pascal/runtime_error.h"

#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace pascal {

class Interpreter {
public:
    Interpreter(std::shared_ptr<const Program> program, const Bindings& bindings);
    ~Interpreter();
    Interpreter(const Interpreter&) = delete;
    Interpreter& operator=(const Interpreter&) = delete;

    const Program& program() const { return *m_program; }

    // An exported variable by its upper-case name (SELF, APPLICATION, BUTTON1 ...); false when the
    // program exports no such variable or the value does not fit its type.
    bool setVariable(std::string_view upperName, const Value& value);
    // Any global variable of the script by name (case-insensitive); nullptr when there is none.
    const Value* variable(std::string_view name) const;

    // Runs the main block. Throws RuntimeError or Halt.
    void run();

    // Calls a procedural value the script stored (an event handler), or a script routine by name.
    // Arguments are converted to the parameter types. With a modifiable vector, what the routine
    // assigned to its var parameters is written back into it (an OnKeyPress handler's Key).
    Value call(const Value& proc, const std::vector<Value>& args);
    Value call(const Value& proc, std::vector<Value>& args);
    Value callRoutine(std::string_view name, const std::vector<Value>& args);
    Value callRoutine(std::string_view name, std::vector<Value>& args);

    // Stops a run that goes past this many loop iterations and calls ("Execution limit exceeded").
    void setInstructionLimit(std::uint64_t budget) { m_budget = budget ? budget : UINT64_MAX; }

    // For the engine's own routines.
    std::string exceptionMessage() const;
    std::mt19937_64& random() { return m_random; }

private:
    // What a call needs of a routine, taken from its RoutineCode once.
    struct RoutineRt {
        const Instr* entry = nullptr;
        std::uint32_t frameSize = 1;
        std::int32_t resultSlot = -1;
        std::uint32_t paramCount = 0;
        std::uint32_t initFirst = 0, initCount = 0; // range of m_slotInit
    };
    // The default of a local at entry: plain values are written as they are, blocks (static arrays,
    // records) are shared with the type's default (type >= 0).
    struct SlotInit {
        std::uint16_t slot;
        Tag tag;
        std::int32_t type;
        std::int64_t raw;
    };
    struct Frame {
        const RoutineRt* rt;
        Value* base;
        const Instr* ret; // where the caller goes on
        Value* savedTop;  // m_top before the frame was entered
    };
    // The frames of the run, in one block allocated once.
    class FrameStack {
    public:
        FrameStack();
        std::size_t size() const { return static_cast<std::size_t>(m_top - m_frames.get()); }
        bool full() const { return m_top == m_end; }
        Frame& back() { return m_top[-1]; }
        void push(const Frame& f) { *m_top++ = f; }
        void pop() { --m_top; }

    private:
        std::unique_ptr<Frame[]> m_frames;
        Frame* m_top;
        Frame* m_end;
    };
    struct Handler {
        std::size_t frame; // index into m_frames
        const Instr* target;
        std::size_t excDepth;
    };
    struct ExternalState;

    void bind(const Bindings& bindings);
    void buildDefaults();
    Value makeDefault(int type, int depth);
    void prepareRoutines();
    void growStack(Value* top);
    const Instr* enter(std::uint32_t routine, Value* base, const Instr* ret);
    const Instr* enterFrame(std::uint32_t routine, Value* base, const Instr* ret);
    void leaveFrame();
    void execute(std::size_t baseDepth);
    void loop(const Instr* pc, Value* R, std::size_t baseDepth, std::size_t handlerMark, std::size_t excMark);
    bool dispatchException(RuntimeError& e, std::size_t baseDepth, const Instr*& pc, Value*& R);
    void attachPosition(RuntimeError& e, const Instr* pc) const;
    Value invoke(std::uint32_t routine, const std::vector<Value>& args, std::vector<Value>* varsOut);
    void callHost(std::uint32_t import, Value* base, int argc, Value* self, std::string_view cls);
    void callExternal(std::uint32_t index, Value* base, int argc);
    bool isFreeMethod(std::uint32_t import) const;
    void coerce(Value& v, std::int32_t type, const std::string& what) const;
    int classOf(const HostObject* o);
    bool isA(const HostObject* o, int cls);

    std::shared_ptr<const Program> m_program;
    const Instr* m_code = nullptr;
    const Instr* m_at = nullptr; // the instruction after the one running (for run-time error positions)
    std::vector<Value> m_globals;
    std::vector<Value> m_defaults;   // per run-time type
    std::vector<HostFn> m_imports;   // per import (empty: not implemented)
    std::vector<int> m_importNative; // native fallback per import, -1 none
    std::vector<void (*)(Interpreter&, Value*, Value&)> m_nativeFns;
    std::vector<RoutineRt> m_routines;
    std::vector<SlotInit> m_slotInit;
    // The value stack is reserved whole but its values are made only as frames reach them, so a
    // program uses the memory of its deepest call, not of the largest one possible.
    struct StackDelete {
        void operator()(Value* p) const { ::operator delete(p); }
    };
    std::unique_ptr<Value, StackDelete> m_stack;
    Value* m_stackReady = nullptr; // values are made below this
    Value* m_stackEnd = nullptr;
    Value* m_top = nullptr; // first free slot above the running frames
    FrameStack m_frames;
    std::vector<Handler> m_handlers;
    std::vector<RuntimeError> m_exceptions; // being handled (except and finally blocks)
    std::string m_lastException;
    std::uint64_t m_budget = UINT64_MAX;
    std::mt19937_64 m_random;
    std::unordered_map<std::string, int> m_classByName;
    std::unique_ptr<ExternalState> m_external;
};

} // namespace pascal
