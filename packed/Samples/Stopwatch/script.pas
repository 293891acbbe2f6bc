// A stopwatch, made from the Empty Form template: a panel for the time, three buttons and a timer
// that counts tenths of a second.

var
  Tenths: Integer;
  Laps: Integer;

function TimeText(T: Integer): string;
var
  Minutes, Seconds: Integer;
begin
  Minutes := T div 600;
  Seconds := (T div 10) mod 60;
  Result := IntToStr(Minutes div 10) + IntToStr(Minutes mod 10) + ':' + IntToStr(Seconds div 10) +
    IntToStr(Seconds mod 10) + '.' + IntToStr(T mod 10);
end;

procedure Timer1OnTimer(Sender: TObject);
begin
  Tenths := Tenths + 1;
  Panel1.Caption := TimeText(Tenths);
end;

procedure ButtonStartOnClick(Sender: TObject);
begin
  Timer1.Enabled := not Timer1.Enabled;
  ButtonLap.Enabled := Timer1.Enabled;
  if Timer1.Enabled then
  begin
    ButtonStart.Caption := '&Stop';
    LabelLap.Caption := 'Running...';
  end
  else
  begin
    ButtonStart.Caption := '&Start';
    LabelLap.Caption := 'Stopped at ' + TimeText(Tenths) + '.';
  end;
end;

procedure ButtonLapOnClick(Sender: TObject);
begin
  Laps := Laps + 1;
  LabelLap.Caption := 'Lap ' + IntToStr(Laps) + ': ' + TimeText(Tenths);
end;

procedure ButtonResetOnClick(Sender: TObject);
begin
  Tenths := 0;
  Laps := 0;
  Panel1.Caption := TimeText(0);
  LabelLap.Caption := 'Press Start.';
end;
