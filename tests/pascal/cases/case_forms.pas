// case over dense and sparse ordinals, negative ranges, overlapping labels (the first arm wins), a
// selector the arm changes, and strings read from an array, with and without ranges.
var
  I, N: Integer;
  S: string;
  Names: array[0..3] of string;
  Log: string;
begin
  Log := '';
  for I := -3 to 12 do
  begin
    N := I;
    case N of
      -3..-2: Log := Log + 'n';
      0, 2, 4: Log := Log + 'e';
      1..5: Log := Log + 'o';
      6: begin N := 10; Log := Log + 's'; end;
      10: Log := Log + 't';
    else
      Log := Log + '.';
    end;
  end;
  Writeln(Log);                        // prints: nn.eoeoeos...t..
  Log := '';
  for I := 0 to 4 do
    case I * 100000 of
      0: Log := Log + 'z';
      200000: Log := Log + 'b';
      400000: Log := Log + 'd';
    end;
  Writeln(Log);                        // prints: zbd
  Names[0] := 'beta'; Names[1] := 'alpha'; Names[2] := ''; Names[3] := 'omega';
  Log := '';
  for I := 0 to 3 do
  begin
    case Names[I] of
      'alpha': Log := Log + 'A';
      'beta', '': Log := Log + 'B';
    else
      Log := Log + '?';
    end;
    case Names[I] of
      'a'..'c': Log := Log + '1';
      'o'..'p': Log := Log + '2';
    end;
  end;
  Writeln(Log);                        // prints: B1A1B?2
  N := 0;
  S := 'x';
  case S of
    'x': N := 1;
  end;
  Writeln(IntToStr(N));                // prints: 1
end.
