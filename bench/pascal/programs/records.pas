{ Record fields: a thousand moving points in an array of records, six thousand steps. }
type
  TBody = record
    X, Y, VX, VY: Integer;
  end;
  TBodies = array of TBody;

function Simulate(N, Steps: Integer): Integer;
var
  B: TBodies;
  I, S, Sum: Integer;
begin
  SetLength(B, N);
  for I := 0 to N - 1 do
  begin
    B[I].X := (I * 37) mod 1000;
    B[I].Y := (I * 91) mod 1000;
    B[I].VX := I mod 7 - 3;
    B[I].VY := I mod 5 - 2;
  end;
  for S := 1 to Steps do
    for I := 0 to N - 1 do
    begin
      B[I].X := B[I].X + B[I].VX;
      B[I].Y := B[I].Y + B[I].VY;
      if (B[I].X < 0) or (B[I].X > 1000) then
        B[I].VX := -B[I].VX;
      if (B[I].Y < 0) or (B[I].Y > 1000) then
        B[I].VY := -B[I].VY;
    end;
  Sum := 0;
  for I := 0 to N - 1 do
    Sum := Sum + B[I].X * 3 + B[I].Y;
  Result := Sum;
end;

begin
  Writeln(IntToStr(Simulate(1000, 6000)));
end.
