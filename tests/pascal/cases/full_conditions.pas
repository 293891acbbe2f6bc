// Conditions joined by and / or evaluate both sides: a right side that fails fails the statement even
// when the left side already decides.
var A: array[0..2] of Integer; I, N: Integer; B: Boolean;
begin
  A[0] := 5; A[1] := -3; A[2] := 7;
  N := 0;
  for I := 0 to 2 do
  begin
    if (A[I] > 0) and (A[I] < 6) then N := N + 1;
    if (A[I] < 0) or not (A[I] <> 7) then N := N + 10;
    B := I = 1;
    if B or ((I > 1) and (A[I] >= 7)) then N := N + 100;
  end;
  Writeln(IntToStr(N));   // prints: 221
  I := 3;
  if (I > 2) or (A[I] > 0) then Writeln('not reached');
end.
// runtime 16:18: Index out of range
