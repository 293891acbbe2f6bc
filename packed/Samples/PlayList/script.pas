// A play list: three tones made by the script itself play in turn, for ever, until Stop.
// The timer shows which one plays and how many entries have started so far.

var
  LastFile: string;
  Started: Integer;

// Four bytes of a number, lowest first, as WAV headers keep them.
function LE32(V: Integer): string;
begin
  Result := Chr(V mod 256) + Chr((V div 256) mod 256) + Chr((V div 65536) mod 256) + Chr(V div 16777216);
end;

// Half a second of a square wave (8 kHz, 8 bits, mono); Period sets the pitch.
function ToneWav(Period: Integer): string;
var
  I: Integer;
  Data: string;
begin
  Data := '';
  for I := 0 to 3999 do
    if (I div Period) mod 2 = 0 then Data := Data + Chr(112) else Data := Data + Chr(48);
  Result := 'RIFF' + LE32(36 + 4000) + 'WAVEfmt ' + LE32(16) + Chr(1) + Chr(0) + Chr(1) + Chr(0) +
    LE32(8000) + LE32(8000) + Chr(1) + Chr(0) + Chr(8) + Chr(0) + 'data' + LE32(4000) + Data;
end;

procedure Form1OnCreate(Sender: TObject);
var
  I: Integer;
  F: string;
begin
  for I := 1 to 3 do begin
    F := RepConst('%TMPAPPDIR%\tone' + IntToStr(I) + '.wav');
    SaveStringToFile(F, ToneWav(4 + I * 4), False);
    InternalPlayList.Add(F);
    ListBox1.Items.Add(ExtractFileName(F));
  end;
  InternalPlayList.Active := True;
  if not InternalPlayList.Active then
    NowLabel.Caption := 'Now playing: nothing (no sound output)';
end;

procedure Timer1OnTimer(Sender: TObject);
var
  H: Integer;
begin
  if not InternalPlayList.Active then Exit;
  if InternalPlayList.ActiveFile <> LastFile then begin
    LastFile := InternalPlayList.ActiveFile;
    Started := Started + 1;
  end;
  H := InternalPlayList.ActiveFileHandle;
  NowLabel.Caption := 'Now playing: ' + ExtractFileName(LastFile);
  CountLabel.Caption := 'Entries started: ' + IntToStr(Started);
  FormatLabel.Caption := GetMusicFormat(H) + ', ' + IntToStr(GetBitRate(H)) + ' kbit/s';
  ListBox1.ItemIndex := InternalPlayList.IndexOf(LastFile);
end;

procedure PlayButtonOnClick(Sender: TObject);
begin
  if not InternalPlayList.Active then InternalPlayList.Active := True;
end;

procedure NextButtonOnClick(Sender: TObject);
begin
  InternalPlayList.PlayNextFile;
end;

procedure StopButtonOnClick(Sender: TObject);
begin
  InternalPlayList.Active := False;
  NowLabel.Caption := 'Now playing: -';
end;
