// A real may end with its point (1.), the lowest Int64 can be written out, ranges keep their two dots.
const Lowest = -9223372036854775808;
var L: Int64; X: Double; A: array[1..3] of Integer; I: Integer;
begin
  X := 1.;
  Writeln(FloatToStr(X / 2) + ' ' + FloatToStr(2. + 1.e1 + 1e-400));  // prints: 0.5 12
  L := -9223372036854775808;
  Writeln(IntToStr(L) + ' ' + IntToStr(Lowest + 1));    // prints: -9223372036854775808 -9223372036854775807
  Writeln(FloatToStr(9223372036854775808));             // prints: 9.22337203685478E18
  for I := 1 to 3 do
    A[I] := I;
  case A[2] of
    1..2: Writeln('low');                               // prints: low
  end;
end.
