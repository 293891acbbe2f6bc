{ A string built by two million appends to a local variable. }
function Build(N: Integer): string;
var
  I: Integer;
  S: string;
begin
  S := '';
  for I := 1 to N do
    S := S + Chr(48 + I mod 10);
  Result := IntToStr(Length(S)) + ' ' + Copy(S, Length(S) - 9, 10);
end;

begin
  Writeln(Build(2000000));
end.
