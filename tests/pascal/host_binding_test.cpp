// Host routines, classes, properties, exported variables and event handlers called back by the host.
#include "pascal/compiler.h"
#include "pascal/interpreter.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <vector>

namespace {

struct StringList : pascal::HostObject {
    std::vector<std::string> items;
    std::string_view className() const override { return "TStringList"; }
};

// Host bindings cast c.object() to Button. onClick keeps whatever Value the script assigns, which
// the test later calls back with vm.call.
struct Button : pascal::HostObject {
    std::string caption;
    pascal::Value onClick;
    std::string_view className() const override { return "TButton"; }
};

// Declares only the signatures the compiler sees; implementations come from Host::b. TStringList
// adds nothing to TStrings, so its Add and Strings resolve through the TStrings bindings.
// setDefaultProperty lets L[1] stand for L.Strings[1]. Unbound is declared but never bound, and
// Button1 is declared here but filled by the host through setVariable.
void declare(pascal::Registrar& r)
{
    r.addRoutine("procedure Writeln(Msg:string);");
    r.addRoutine("function Twice(X: Integer; var Doubled: Integer): Boolean;");
    r.addRoutine("procedure Unbound;");
    r.addType("TNotifyEvent", "procedure (Sender: TObject)");
    auto s = r.addClass("TStrings", "TObject");
    s.addMethod("function Add(const S: string): Integer;");
    s.addProperty("Strings", "String Integer", 0);
    s.setDefaultProperty("Strings");
    s.addProperty("Count", "Integer", 1);
    r.addClass("TStringList", "TStrings");
    auto b = r.addClass("TButton", "TObject");
    b.addProperty("Caption", "String", 0);
    b.addProperty("OnClick", "TNotifyEvent", 0);
    // Click has no binding in Host. The script that calls it on an unset Button1 fails with a nil
    // reference first.
    b.addMethod("procedure Click");
    r.addVariable("Button1", "TButton");
}

struct Host {
    std::string out;
    pascal::Bindings b;
    Host()
    {
        // Every Writeln appends a line to out, so tests compare the whole transcript.
        b.bindRoutine("Writeln", [this](pascal::HostCall& c) { out += std::string(c.arg(0).str()) + "\n"; });
        b.bindRoutine("Twice", [](pascal::HostCall& c) {
            // Writes back through the script's var parameter. With L.Count = 2, N becomes 4.
            c.var(1) = pascal::Value::integer(c.arg(0).asInt() * 2);
            c.result = pascal::Value::boolean(true);
        });
        // Bound on TObject, Create serves the constructor of every class; c.className names the
        // class used in the call, and this host only supports TStringList.
        b.bindMethod("TObject", "Create", [](pascal::HostCall& c) {
            ASSERT_EQ(c.className, "TStringList");
            c.result = pascal::Value::object(new StringList);
        });
        b.bindMethod("TStrings", "Add", [](pascal::HostCall& c) {
            auto* l = static_cast<StringList*>(c.object());
            l->items.emplace_back(c.arg(0).str());
            // Returns the new item's zero-based index: the first Add returns 0.
            c.result = pascal::Value::integer(static_cast<std::int64_t>(l->items.size() - 1));
        });
        b.bindProperty(
            "TStrings", "Strings",
            [](pascal::HostCall& c) {
                auto* l = static_cast<StringList*>(c.object());
                // Getter arguments: arg(0) is the index. Setter arguments: arg(0) is the index and
                // arg(1) is the new value.
                auto i = static_cast<std::size_t>(c.arg(0).asInt());
                if (i >= l->items.size())
                    throw pascal::RuntimeError("List index out of bounds (" + std::to_string(i) + ")");
                c.result = pascal::Value::string(l->items[i]);
            },
            [](pascal::HostCall& c) {
                auto* l = static_cast<StringList*>(c.object());
                // Uses at(), so an out-of-range write throws std::out_of_range rather than the
                // script-level message used by the getter.
                l->items.at(static_cast<std::size_t>(c.arg(0).asInt())) = std::string(c.arg(1).str());
            });
        b.bindProperty("TStrings", "Count",
                       [](pascal::HostCall& c) {
                           c.result = pascal::Value::integer(
                               static_cast<std::int64_t>(static_cast<StringList*>(c.object())->items.size()));
                       },
                       {});
        b.bindProperty(
            "TButton", "Caption",
            [](pascal::HostCall& c) {
                c.result = pascal::Value::string(static_cast<Button*>(c.object())->caption);
            },
            [](pascal::HostCall& c) { static_cast<Button*>(c.object())->caption = c.arg(0).str(); });
        b.bindProperty(
            "TButton", "OnClick",
            [](pascal::HostCall& c) { c.result = static_cast<Button*>(c.object())->onClick; },
            [](pascal::HostCall& c) { static_cast<Button*>(c.object())->onClick = c.arg(0); });
    }
};

// Compiles against declare(). A compile error is recorded as a test failure with its long form,
// but r.program is returned either way.
std::shared_ptr<const pascal::Program> build(const std::string& text)
{
    pascal::Compiler c;
    c.addDeclarations(declare);
    auto r = c.compile(text);
    EXPECT_TRUE(r.success) << (r.firstError() ? r.firstError()->longForm() : "");
    return r.program;
}

TEST(HostBinding, ClassesPropertiesAndVarParameters)
{
    // Trace: the Adds give ["one","two"], and L[1] becomes "two!". Count is 2, so Twice sets N to
    // 4, printing "onetwo!4". The `is` checks follow inheritance. After Free, the Add on row 9,
    // column 3 raises "Object already freed".
    auto program = build("var L: TStringList; N: Integer;\n"
                         "begin\n"
                         "  L := TStringList.Create;\n"
                         "  L.Add('one'); L.Add('two');\n"
                         "  L[1] := L.Strings[1] + '!';\n"
                         "  if Twice(L.Count, N) then Writeln(L[0] + L[1] + IntToStr(N));\n"
                         "  if (L is TStrings) and not (L is TButton) then Writeln('is');\n"
                         "  L.Free;\n"
                         "  L.Add('gone');\n"
                         "end.");
    Host h;
    pascal::Interpreter vm(program, h.b);
    try {
        vm.run();
        FAIL() << "a freed object must not be usable";
    } catch (const pascal::RuntimeError& e) {
        EXPECT_EQ(e.longForm(), "Runtime error at (9:3): Object already freed");
    }
    // Output written before the error stays in out.
    EXPECT_EQ(h.out, "onetwo!4\nis\n");
}

TEST(HostBinding, ExportedVariablesAndEventHandlersCalledBack)
{
    // Inside `with`, Caption is set to 'O', then read through the getter and extended to "OK".
    // OnClick stores a pointer to the script procedure through the setter.
    auto program = build("procedure Button1OnClick(Sender: TObject);\n"
                         "begin\n"
                         "  Writeln('clicked ' + TButton(Sender).Caption);\n"
                         "end;\n"
                         "begin\n"
                         "  with Button1 do\n"
                         "  begin\n"
                         "    Caption := 'O';\n"
                         "    Caption := Caption + 'K';\n"
                         "    OnClick := @Button1OnClick;\n"
                         "  end;\n"
                         "end.");
    Host h;
    pascal::Interpreter vm(program, h.b);
    auto* button = new Button;
    pascal::ObjectRef keep(button);
    // Names are given in upper case. setVariable returns false for a name the program does not
    // declare.
    EXPECT_TRUE(vm.setVariable("BUTTON1", keep.value()));
    EXPECT_FALSE(vm.setVariable("NOSUCH", keep.value()));
    vm.run();
    // The stored handler is a script procedure, so the host can call it after run() has returned,
    // once per call.
    ASSERT_EQ(button->onClick.procKind(), pascal::ProcKind::Script);
    vm.call(button->onClick, {keep.value()});
    vm.call(button->onClick, {keep.value()});
    EXPECT_EQ(h.out, "clicked OK\nclicked OK\n");
    // Looked up by its lower-case name, the handler, the script's only procedure, is found at 0.
    EXPECT_EQ(vm.program().findRoutine("button1onclick"), 0);
}

TEST(HostBinding, FailuresCarryThePosition)
{
    struct Row {
        const char* script;
        const char* error;
    };
    // Causes per row: Unbound has no binding; Button1 was never set, so it is nil; L[5] reads an
    // empty list; a TStringList is cast to TButton. Each message carries the row and column of the
    // failing statement or expression.
    const Row rows[] = {
        {"begin\n  Unbound;\nend.", "Runtime error at (2:3): Unbound is not implemented yet"},
        {"begin\n  Button1.Click;\nend.", "Runtime error at (2:3): Nil object reference"},
        {"var L: TStringList;\nbegin\n  L := TStringList.Create;\n  Writeln(L[5]);\nend.",
         "Runtime error at (4:11): List index out of bounds (5)"},
        {"var O: TObject; B: TButton;\nbegin\n  O := TStringList.Create;\n  B := O as TButton;\nend.",
         "Runtime error at (4:8): Invalid type cast"},
    };
    for (const Row& row : rows) {
        auto program = build(row.script);
        Host h;
        pascal::Interpreter vm(program, h.b);
        try {
            vm.run();
            ADD_FAILURE() << row.script;
        } catch (const pascal::RuntimeError& e) {
            EXPECT_EQ(e.longForm(), row.error) << row.script;
        }
    }
}

TEST(HostBinding, HostErrorsAreCaughtByTheScript)
{
    // GetExceptionMessage returns the text of the host's RuntimeError, so host errors behave like
    // script exceptions.
    auto program =
        build("var L: TStringList;\nbegin\n  L := TStringList.Create;\n"
              "  try Writeln(L[3]); except Writeln('handled: ' + GetExceptionMessage); end;\nend.");
    Host h;
    pascal::Interpreter vm(program, h.b);
    vm.run();
    EXPECT_EQ(h.out, "handled: List index out of bounds (3)\n");
}

} // namespace

namespace {

// Routines the host declares but does not bind fall back to the engine's own implementations.
TEST(HostBinding, DeclaredRoutinesWithoutBindingFallBackToTheEnginesOwn)
{
    pascal::Compiler c;
    c.addDeclarations([](pascal::Registrar& r) {
        r.addRoutine("procedure Writeln(Msg:string);");
        r.addRoutine("function Format(const S: string; const Args: array of Variant): string;");
        r.addRoutine("function IntToHex(Value: Integer; Digits: Integer): string;");
        r.addRoutine("function SameText(A,B : string) : boolean;");
        r.addRoutine("function Odd(X: Longint): Boolean;");
        r.addRoutine("function Random( Range: Integer):integer;");
        r.addRoutine("function UpperCase(const S: string): string;"); // replaces the engine's declaration
    });
    // Expected output: %5s pads left to width 5 and %-3s pads right. %.2f gives 3.14, %x gives FF,
    // and True prints as "True". IntToHex gives "00FF" and "FFFFFFFF". Random is only checked to
    // lie within 0..9. Format('%s', []) on row 8 fails after the earlier lines have been printed.
    auto r = c.compile("var I: Integer;\nbegin\n"
                       "  Writeln(Format('%d|%5s|%-3s|%.2f|%x|%s', [42, 'ab', 'c', 3.14159, 255, True]));\n"
                       "  Writeln(IntToHex(255, 4) + IntToHex(-1, 8));\n"
                       "  if SameText('abc', 'ABC') and Odd(3) then Writeln(UpperCase('yes'));\n"
                       "  I := Random(10);\n"
                       "  if (I >= 0) and (I < 10) then Writeln('random');\n"
                       "  Writeln(Format('%s', []));\n"
                       "end.");
    ASSERT_TRUE(r.success) << r.firstError()->longForm();
    Host h;
    pascal::Interpreter vm(r.program, h.b);
    try {
        vm.run();
        ADD_FAILURE() << "Format without an argument must fail";
    } catch (const pascal::RuntimeError& e) {
        EXPECT_EQ(e.longForm(), "Runtime error at (8:11): Format '%s' invalid or incompatible with argument");
    }
    EXPECT_EQ(h.out, "42|   ab|c  |3.14|FF|True\n00FFFFFFFFFF\nYES\nrandom\n");
}

// The engine's Format, as a host that declares Format without binding it gets it: numbers round half
// away from zero, %e counts significant digits with a three-digit exponent, %u and %x show 32-bit
// integers as unsigned, * takes a width or precision from the arguments.
TEST(HostBinding, FormatFollowsDelphisRules)
{
    // Worked cases: 2.5 gives 3 and -2.5 gives -3; %u of -1 gives 4294967295; %.3d pads -5 to
    // -005. '%*.*f' takes width 8 and precision 2 from the arguments, %-*d pads 7 to width 4, and
    // %0:d re-reads argument 0, which is 8. %n inserts thousands separators.
    const std::pair<const char*, const char*> cases[] = {
        {"'%.0f|%.0f|%.2f|%.2f|%.1f', [2.5, -2.5, 0.125, 0.005, 9.96]", "3|-3|0.13|0.01|10.0"},
        {"'%.2f|%f|%.3f|%.2f', [0.0004, -7.0, 999.9995, 123456789.125]", "0.00|-7.00|1000.000|123456789.13"},
        {"'%e|%.3e|%.1e|%.2e', [1234.5, 0.000123456, 9.96, 0.0]",
         "1.23450000000000E+003|1.23E-004|1.0E+001|0.0E+000"},
        {"'%u|%x|%.4x|%.3d|%d', [-1, -1, 10, -5, 1000]", "4294967295|FFFFFFFF|000A|-005|1000"},
        {"'%*.*f|%-*d|%0:d', [8, 2, 3.14159, 4, 7]", "    3.14|7   |8"},
        {"'%n|%.10g|%g', [-1234.5, 1/3.0, 0.0001]", "-1,234.50|0.3333333333|0.0001"},
    };
    std::string text = "begin\n";
    std::string want;
    // All cases go into one script as one Writeln each, and their expected lines are joined the
    // same way.
    for (const auto& [args, expected] : cases) {
        text += std::string("  Writeln(Format(") + args + "));\n";
        want += std::string(expected) + "\n";
    }
    pascal::Compiler c;
    c.addDeclarations([](pascal::Registrar& r) {
        r.addRoutine("procedure Writeln(Msg:string);");
        r.addRoutine("function Format(const S: string; const Args: array of Variant): string;");
    });
    auto r = c.compile(text + "end.");
    ASSERT_TRUE(r.success) << r.firstError()->longForm();
    Host h;
    pascal::Interpreter vm(r.program, h.b);
    vm.run();
    EXPECT_EQ(h.out, want);
}

} // namespace

namespace {

TEST(HostBinding, HandlersChangeTheirVarParametersForTheHost)
{
    auto program = build("procedure Memo1KeyPress(Sender: TObject; var Key: Char);\n"
                         "begin\n"
                         "  if Key = 'a' then Key := 'b';\n"
                         "end;\n"
                         "begin\n"
                         "end.");
    Host h;
    pascal::Interpreter vm(program, h.b);
    vm.run();
    std::vector<pascal::Value> args{pascal::Value::nilObject(), pascal::Value::character('a')};
    // callRoutine writes var parameters back into the caller's vector, so args[1] holds the
    // handler's new Key.
    vm.callRoutine("Memo1KeyPress", args);
    EXPECT_EQ(args[1].asInt(), 'b');
    // Too few arguments, or a routine name the program lacks, throws a RuntimeError.
    EXPECT_THROW(vm.callRoutine("Memo1KeyPress", {pascal::Value::nilObject()}), pascal::RuntimeError);
    EXPECT_THROW(vm.callRoutine("NoSuchHandler", {}), pascal::RuntimeError);
}

} // namespace

namespace {

// A resolver answers the keys no row binds, once each, and only for the names a program uses; a key
// it leaves empty stays unbound.
TEST(HostBinding, ResolverBindsNamesOnDemand)
{
    // Caption is set once and read twice, and Unbound has no binding, so it reaches the resolver.
    auto program = build("begin\n  Button1.Caption := 'x';\n  Writeln(Button1.Caption);\n"
                         "  Writeln(Button1.Caption);\n  Unbound;\nend.");
    pascal::Bindings b;
    std::string out;
    std::vector<std::string> asked;
    b.bindRoutine("Writeln", [&out](pascal::HostCall& c) { out += std::string(c.arg(0).str()) + "\n"; });
    // Keys are upper case: CLASS.PROPERTY:GET or :SET for properties, the bare name for routines.
    // Returning an empty HostFn leaves the key unbound.
    b.setResolver([&asked](const std::string& key) -> pascal::HostFn {
        asked.push_back(key);
        if (key == "TBUTTON.CAPTION:GET")
            return [](pascal::HostCall& c) { c.result = pascal::Value::string("resolved"); };
        if (key == "TBUTTON.CAPTION:SET")
            return [](pascal::HostCall&) {};
        return {};
    });
    pascal::ObjectRef button(new Button);
    pascal::Interpreter vm(program, b);
    vm.setVariable("BUTTON1", button.value());
    try {
        vm.run();
        ADD_FAILURE() << "Unbound must fail";
    } catch (const pascal::RuntimeError& e) {
        // what() gives the bare message; longForm() adds the position.
        EXPECT_EQ(std::string(e.what()), "Unbound is not implemented yet");
    }
    // Both reads print "resolved" even though the setter discards the value, so the getter comes
    // from the resolver.
    EXPECT_EQ(out, "resolved\nresolved\n");
    std::sort(asked.begin(), asked.end());
    // Sorted because only the set of keys is checked. Each key appears once although Caption is
    // read twice, and Writeln, bound directly, is never asked for.
    EXPECT_EQ(asked, (std::vector<std::string>{"TBUTTON.CAPTION:GET", "TBUTTON.CAPTION:SET", "UNBOUND"}));
    // A second Interpreter over the same bindings asks nothing new, so the resolver's answers,
    // including the empty one for UNBOUND, are kept in b.
    pascal::Interpreter again(program, b);
    EXPECT_EQ(asked.size(), 3u);
}

} // namespace
