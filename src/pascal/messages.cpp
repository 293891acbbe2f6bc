// Texts of the compiler's messages and their long form.
#include "pascal/messages.h"

namespace pascal {

// Puts single quotes round the text as it is; quotes inside it are not doubled.
static std::string quoted(std::string_view s)
{
    std::string r;
    r.reserve(s.size() + 2);
    r += '\'';
    r += s;
    r += '\'';
    return r;
}

// Builds the English text for a code, inserting p wherever the text names an X. Codes whose text
// has no X ignore p.
std::string messageText(MessageCode code, std::string_view p)
{
    switch (code) {
    case MessageCode::UnknownIdentifier:
        return "Unknown identifier " + quoted(p);
    case MessageCode::IdentifierExpected:
        return "Identifier expected";
    case MessageCode::Expected:
        return quoted(p) + " expected";
    case MessageCode::DuplicateIdentifier:
        return "Duplicate identifier " + quoted(p);
    case MessageCode::TypeMismatch:
        return "Type mismatch";
    case MessageCode::InvalidNumberOfParameters:
        return "Invalid number of parameters";
    case MessageCode::VariableExpected:
        return "Variable expected";
    case MessageCode::UnknownType:
        return "Unknown type " + quoted(p);
    case MessageCode::UnterminatedString:
        return "Unterminated string";
    case MessageCode::UnexpectedEndOfFile:
        return "Unexpected end of file";
    case MessageCode::ConstantExpressionExpected:
        return "Constant expression expected";
    // p carries the class and the member joined by a newline, as in "TFoo\nBar". Without a
    // newline, the whole of p is the class and the member shows as ''.
    case MessageCode::NotAMember: {
        auto nl = p.find('\n');
        std::string_view cls = nl == std::string_view::npos ? p : p.substr(0, nl);
        std::string_view member = nl == std::string_view::npos ? std::string_view{} : p.substr(nl + 1);
        return "Not a method or property of " + quoted(cls) + ": " + quoted(member);
    }
    case MessageCode::PropertyReadOnly:
        return "Property " + quoted(p) + " is read-only";
    case MessageCode::PropertyWriteOnly:
        return "Property " + quoted(p) + " is write-only";
    case MessageCode::BreakOutsideLoop:
        return "Break or Continue outside a loop";
    case MessageCode::NotSupported:
        return quoted(p) + " not supported";
    case MessageCode::SyntaxError:
        return "Syntax error";
    case MessageCode::DivisionByZero:
        return "Division by zero";
    case MessageCode::ConstantOutOfRange:
        return "Constant out of range";
    case MessageCode::NestingTooDeep:
        return "Nesting too deep";
    case MessageCode::DataTypeTooLarge:
        return "Data type too large";
    case MessageCode::DeclarationDiffers:
        return "Declaration of " + quoted(p) + " differs from previous declaration";
    case MessageCode::UnsatisfiedForward:
        return "Unsatisfied forward declaration: " + quoted(p);
    case MessageCode::ExportRefused:
        return "Cannot export " + quoted(p);
    // The parameter is the whole text.
    case MessageCode::Custom:
        return std::string(p);
    case MessageCode::FunctionResultNotSet:
        return "Function result value not set";
    case MessageCode::UnreachableCode:
        return "Unreachable code";
    case MessageCode::VariableNeverUsed:
        return "Variable " + quoted(p) + " never used";
    case MessageCode::ValueAssignedNeverUsed:
        return "Value assigned to " + quoted(p) + " never used";
    case MessageCode::SemicolonMissing:
        return "';' missing before this statement";
    case MessageCode::IntegerDivision:
        return "'/' between integers divides as integers; write 7 / 2.0 for a real result";
    }
    // Every MessageCode enumerator has a case above, so this line is reached only for a value
    // outside them, which then shows p as its text.
    return std::string(p);
}

// Uses the same fallback as messageText: a value outside the three kinds is named Error.
const char* messageKindName(MessageKind kind)
{
    switch (kind) {
    case MessageKind::Hint:
        return "Hint";
    case MessageKind::Warning:
        return "Warning";
    case MessageKind::Error:
        return "Error";
    }
    return "Error";
}

// Joins kind, module, position and text as [Kind] module(row:col): text. An empty module leaves
// only the space before the parenthesis, giving [Error] (12:5): text.
std::string Message::longForm() const
{
    std::string r = "[";
    r += messageKindName(kind);
    r += "] ";
    r += module;
    r += '(';
    r += std::to_string(row);
    r += ':';
    r += std::to_string(col);
    r += "): ";
    r += text;
    return r;
}

} // namespace pascal
