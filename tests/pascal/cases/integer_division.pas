// '/' between two integers divides as integers, truncating toward zero, whatever the result is
// assigned to; one real operand makes it a real division.
const Half = 7 / 2;
var X: Double; I: Integer; L: Int64; Z: Integer;
begin
  X := 7 / 2;
  Writeln(FloatToStr(X) + ' ' + IntToStr(Half));           // prints: 3 3
  I := -7;
  Writeln(IntToStr(I / 2));                                // prints: -3
  L := 9000000000;
  Writeln(IntToStr(L / 1000));                             // prints: 9000000
  Writeln(FloatToStr(7 / 2.0) + ' ' + FloatToStr(I / 2.0)); // prints: 3.5 -3.5
  Z := 0;
  Writeln(IntToStr(I / Z));
end.
// hint 3:16: '/' between integers divides as integers; write 7 / 2.0 for a real result
// hint 6:10: '/' between integers divides as integers; write 7 / 2.0 for a real result
// hint 9:22: '/' between integers divides as integers; write 7 / 2.0 for a real result
// hint 11:22: '/' between integers divides as integers; write 7 / 2.0 for a real result
// hint 14:22: '/' between integers divides as integers; write 7 / 2.0 for a real result
// runtime 14:22: Division by zero
