{ Variant arithmetic: integers and floats mixed in Variants. }
function Run(N: Integer): string;
var
  V, W, F: Variant;
  I: Integer;
begin
  V := 0;
  F := 0.0;
  for I := 1 to N do
  begin
    W := I;
    V := (V + W * 2 - W mod 3) mod 1000000007;
    F := F + W * 0.5;
  end;
  Result := IntToStr(V) + ' ' + IntToStr(Trunc(F));
end;

begin
  Writeln(Run(30000000));
end.
