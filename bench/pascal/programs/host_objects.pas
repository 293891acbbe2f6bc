{ Methods and properties of a host object: a TStringList filled and sorted, a property read in a loop. }
function Run(N: Integer): string;
var
  L: TStringList;
  I, Total: Integer;
begin
  L := TStringList.Create;
  for I := 1 to N do
    L.Add(IntToStr((I * 331) mod 1000003));
  L.Sort;
  Total := 0;
  for I := 0 to L.Count - 1 do
    Total := Total + Length(L[I]);
  for I := 1 to 10 * N do
    Total := Total + L.Count mod 7;
  Result := L[0] + ' ' + L[L.Count - 1] + ' ' + IntToStr(Total);
  L.Free;
end;

begin
  Writeln(Run(400000));
end.
