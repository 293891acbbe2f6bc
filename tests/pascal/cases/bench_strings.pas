{ String building, Copy and Pos: lines of key=value pairs taken apart again. }
function Parse(N: Integer): Integer;
var
  I, P, Q, Total: Integer;
  Line, Key, Val: string;
begin
  Total := 0;
  for I := 1 to N do
  begin
    Line := 'item' + IntToStr(I) + '=' + IntToStr(I * 3) + ';tail';
    P := Pos('=', Line);
    Q := Pos(';', Line);
    Key := Copy(Line, 1, P - 1);
    Val := Copy(Line, P + 1, Q - P - 1);
    Total := Total + Length(Key) + StrToInt(Val) mod 100;
    if Pos('99', Key) > 0 then
      Total := Total + 1;
  end;
  Result := Total;
end;

begin
  Writeln(IntToStr(Parse(300)));  // prints: 16845
end.
