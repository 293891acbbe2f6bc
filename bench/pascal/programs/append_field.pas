{ A string built by two million appends to a field of a record in an array. }
type
  TLog = record
    Count: Integer;
    Text: string;
  end;

var
  Logs: array of TLog;
  I: Integer;
begin
  SetLength(Logs, 3);
  for I := 1 to 2000000 do
    Logs[1].Text := Logs[1].Text + Chr(48 + I mod 10);
  Writeln(IntToStr(Length(Logs[1].Text)) + ' ' + Copy(Logs[1].Text, Length(Logs[1].Text) - 9, 10));
end.
