{ A string built by two million appends to a global variable. }
var
  S: string;
  I: Integer;
begin
  S := '';
  for I := 1 to 2000000 do
    S := S + Chr(48 + I mod 10);
  Writeln(IntToStr(Length(S)) + ' ' + Copy(S, Length(S) - 9, 10));
end.
