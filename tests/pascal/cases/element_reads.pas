// Fields and elements read in place: through globals, var parameters and nested containers, with an
// index that runs code (which may replace the array) and an index that fails.
type
  TPoint = record X, Y: Integer; end;
  TShape = record Name: string; Pts: array[1..3] of TPoint; end;
  TRow = array of Integer;
  TMatrix = array of TRow;

var
  Shapes: array of TShape;
  M: TMatrix;
  Row: TRow;
  I: Integer;

function Grow: Integer;
begin
  SetLength(Row, 10);
  Row[0] := 99;
  Result := 0;
end;

function Total(var A: TMatrix; const S: TShape): Integer;
var I, J: Integer;
begin
  Result := 0;
  for I := 0 to High(A) do
    for J := 0 to High(A[I]) do
      Result := Result + A[I][J] * S.Pts[J + 1].X;
end;

begin
  SetLength(Shapes, 2);
  Shapes[1].Name := 'tri';
  for I := 1 to 3 do
    Shapes[1].Pts[I].X := I * 10;
  SetLength(M, 2);
  for I := 0 to 1 do
  begin
    SetLength(Row, 3);
    Row[0] := I; Row[1] := I + 1; Row[2] := I + 2;
    M[I] := Row;
  end;
  Writeln(Shapes[1].Name + ' ' + IntToStr(Shapes[1].Pts[3].X) + ' ' + IntToStr(Length(Shapes[0].Name)));  // prints: tri 30 0
  Writeln(IntToStr(Total(M, Shapes[1])) + ' ' + IntToStr(M[1][2]) + ' ' + IntToStr(Length(M[0])));       // prints: 220 3 3
  Row[0] := 5;
  Writeln(IntToStr(Row[Grow]) + ' ' + IntToStr(Length(Row)));   // prints: 5 10
  try
    Writeln(IntToStr(M[1][I + 5]));
  except
    Writeln('caught ' + GetExceptionMessage);   // prints: caught Index out of range
  end;
  Writeln(IntToStr(M[0][1] + Shapes[1].Pts[1].X));   // prints: 11
end.
