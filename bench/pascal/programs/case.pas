{ case over integers and over strings. }
function Dispatch(N: Integer): string;
var
  Names: array[0..4] of string;
  I, A, B: Integer;
begin
  Names[0] := 'alpha';
  Names[1] := 'beta';
  Names[2] := 'gamma';
  Names[3] := 'delta';
  Names[4] := 'epsilon';
  A := 0;
  B := 0;
  for I := 1 to N do
  begin
    case I mod 10 of
      0: A := A + 1;
      1, 2: A := A + 2;
      3..5: A := A + 3;
      6: A := A - 1;
    else
      A := A + 5;
    end;
    case Names[I mod 5] of
      'alpha': B := B + 1;
      'beta': B := B + 2;
      'gamma': B := B + 3;
      'delta': B := B + 4;
    else
      B := B + 5;
    end;
  end;
  Result := IntToStr(A) + ' ' + IntToStr(B);
end;

begin
  Writeln(Dispatch(15000000));
end.
