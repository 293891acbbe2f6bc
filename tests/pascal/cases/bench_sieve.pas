{ Array loops: the sieve of Eratosthenes over 10,000 Booleans. }
function CountPrimes(N: Integer): Integer;
var
  Flags: array of Boolean;
  I, J, Count: Integer;
begin
  SetLength(Flags, N + 1);
  for I := 2 to N do
    Flags[I] := True;
  Count := 0;
  for I := 2 to N do
    if Flags[I] then
    begin
      Count := Count + 1;
      J := I + I;
      while J <= N do
      begin
        Flags[J] := False;
        J := J + I;
      end;
    end;
  Result := Count;
end;

begin
  Writeln(IntToStr(CountPrimes(10000)));  // prints: 1229
end.
