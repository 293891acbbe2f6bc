{ Nested loops over 2-D arrays of Double: the product of two 200 x 200 matrices, three times. }
type
  TRow = array of Double;
  TMatrix = array of TRow;

function NewMatrix(N: Integer): TMatrix;
var
  I: Integer;
  Row: TRow;
begin
  SetLength(Result, N);
  for I := 0 to N - 1 do
  begin
    SetLength(Row, N);
    Result[I] := Row;
  end;
end;

function Checksum(N: Integer): Double;
var
  A, B, C: TMatrix;
  I, J, K: Integer;
  S, Total: Double;
begin
  A := NewMatrix(N);
  B := NewMatrix(N);
  C := NewMatrix(N);
  for I := 0 to N - 1 do
    for J := 0 to N - 1 do
    begin
      A[I][J] := I - J;
      B[I][J] := I + J;
    end;
  for I := 0 to N - 1 do
    for J := 0 to N - 1 do
    begin
      S := 0;
      for K := 0 to N - 1 do
        S := S + A[I][K] * B[K][J];
      C[I][J] := S;
    end;
  Total := 0;
  for I := 0 to N - 1 do
    for J := 0 to N - 1 do
      Total := Total + C[I][J] * (I + 1);
  Result := Total;
end;

begin
  Writeln(IntToStr(Trunc(Checksum(200) + Checksum(200) + Checksum(200))));
end.
