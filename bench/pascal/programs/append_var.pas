{ A string built by two million appends through a var parameter. }
procedure Add(var S: string; I: Integer);
begin
  S := S + Chr(48 + I mod 10);
end;

function Build(N: Integer): string;
var
  I: Integer;
  S: string;
begin
  S := '';
  for I := 1 to N do
    Add(S, I);
  Result := IntToStr(Length(S)) + ' ' + Copy(S, Length(S) - 9, 10);
end;

begin
  Writeln(Build(2000000));
end.
