// Appends to a string wherever it lives grow it in place; a string another variable shares is copied
// first, and an append whose target may move while its parts are evaluated keeps the plain meaning.
type
  TLog = record
    N: Integer;
    Text: string;
  end;

var
  G, Shared: string;
  Logs: array of TLog;
  Cells: array[1..3] of string;
  K: Integer;

procedure AddTo(var S: string; C: Char);
begin
  S := S + C + '.';
end;

function Bump(var I: Integer): string;
begin
  I := I + 1;
  Result := '!';
end;

function NextK: string;
begin
  K := K + 1;
  Result := '?';
end;

function Built(N: Integer): string;
var
  I: Integer;
  L: array[0..1] of string;
begin
  Result := '';
  for I := 1 to N do
    Result := Result + Chr(48 + I mod 10);
  L[0] := 'a';
  I := 0;
  L[I] := L[I] + Bump(I);
  Result := Result + ' ' + L[0] + '/' + L[1];
end;

var
  I: Integer;
begin
  G := 'ab';
  Shared := G;
  G := G + 'c' + Chr(100);
  Writeln(G + ' ' + Shared);                     // prints: abcd ab
  G := G + G;
  Writeln(G);                                    // prints: abcdabcd
  SetLength(Logs, 2);
  for I := 1 to 3 do
    Logs[1].Text := Logs[1].Text + IntToStr(I);
  Shared := Logs[1].Text;
  Logs[1].Text := Logs[1].Text + '!';
  Writeln(Logs[1].Text + ' ' + Shared + ' [' + Logs[0].Text + ']');  // prints: 123! 123 []
  for I := 1 to 3 do
    AddTo(Cells[I], Chr(64 + I));
  AddTo(Cells[2], 'z');
  Writeln(Cells[1] + Cells[2] + Cells[3]);       // prints: A.B.z.C.
  Writeln(Built(12));                            // prints: 123456789012 a/a!
  K := 1;
  Cells[K] := Cells[K] + NextK;
  Writeln(Cells[1] + ' ' + Cells[2]);            // prints: A. A.?
  G := '';
  for I := 1 to 100000 do
    G := G + 'xy';
  Writeln(IntToStr(Length(G)));                  // prints: 200000
end.
