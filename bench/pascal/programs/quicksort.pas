{ Swaps and comparisons: quicksort of a million integers. }
type
  TIntArray = array of Integer;

procedure QuickSort(A: TIntArray; Lo, Hi: Integer);
var
  I, J, Pivot, T: Integer;
begin
  I := Lo;
  J := Hi;
  Pivot := A[(Lo + Hi) div 2];
  repeat
    while A[I] < Pivot do
      I := I + 1;
    while A[J] > Pivot do
      J := J - 1;
    if I <= J then
    begin
      T := A[I];
      A[I] := A[J];
      A[J] := T;
      I := I + 1;
      J := J - 1;
    end;
  until I > J;
  if Lo < J then
    QuickSort(A, Lo, J);
  if I < Hi then
    QuickSort(A, I, Hi);
end;

function Run(N: Integer): string;
var
  A: TIntArray;
  Seed: Int64;
  I, Bad: Integer;
begin
  SetLength(A, N);
  Seed := 42;
  for I := 0 to N - 1 do
  begin
    Seed := (Seed * 1103515245 + 12345) mod 2147483648;
    A[I] := Seed mod 1000000;
  end;
  QuickSort(A, 0, N - 1);
  Bad := 0;
  for I := 1 to N - 1 do
    if A[I - 1] > A[I] then
      Bad := Bad + 1;
  Result := IntToStr(Bad) + ' ' + IntToStr(A[0]) + ' ' + IntToStr(A[N div 2]) + ' ' + IntToStr(A[N - 1]);
end;

begin
  Writeln(Run(1000000));
end.
