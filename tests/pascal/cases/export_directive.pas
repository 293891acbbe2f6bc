// The export directive after a routine heading changes nothing, before a body and on a forward.
function Twice(X: Integer): Integer; export;
begin
  Result := X * 2;
end;

procedure Show(const S: String); forward; export;

procedure Show(const S: String); export; stdcall;
begin
  Writeln(S);
end;

begin
  Show(IntToStr(Twice(21)));   // prints: 42
end.
