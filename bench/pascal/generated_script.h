// A generated script for the compile benchmarks: functions of 14 lines each (a loop, a case, string
// building), then a main block that calls some of them. 4,000 functions make 56,000 lines.
#pragma once

#include <string>

namespace bench {

inline std::string generatedScript(int functions)
{
    std::string s;
    s.reserve(static_cast<std::size_t>(functions) * 360 + 4096);
    for (int f = 0; f < functions; ++f) {
        std::string n = std::to_string(f);
        s += "function F" + n + "(A, B: Integer; const S: String): Integer;\n";
        s += "var I, J: Integer; T: String;\n";
        s += "begin\n";
        s += "  J := " + n + "; T := S;\n";
        s += "  for I := A to B do\n";
        s += "  begin\n";
        s += "    case I mod 4 of\n";
        s += "      0: J := J + I * " + std::to_string(f % 7 + 1) + ";\n";
        s += "      1, 2: J := J - 1;\n";
        s += "    else J := J div 2 + Length(T); end;\n";
        s += "    T := T + IntToStr(J) + 'x';\n";
        s += "  end;\n";
        s += "  Result := J + Length(T);\n";
        s += "end;\n";
    }
    s += "var Tot: Integer;\nbegin\n  Tot := 0;\n";
    for (int f = 0; f < functions; f += 97)
        s += "  Tot := Tot + F" + std::to_string(f) + "(1, 20, 'a');\n";
    s += "  Writeln(IntToStr(Tot));\nend.\n";
    return s;
}

} // namespace bench
