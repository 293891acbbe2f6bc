// A media page: the media panel plays a tone the script writes itself (the media player below it
// has the same tone, with its own controls), the web browser shows an embedded page, and the speech
// engine reads the text box aloud.

function LE32(V: Integer): string;
begin
  Result := Chr(V mod 256) + Chr((V div 256) mod 256) + Chr((V div 65536) mod 256) + Chr(V div 16777216);
end;

// Two seconds of a square wave (8 kHz, 8 bits, mono).
function ToneWav: string;
var
  I: Integer;
  Data: string;
begin
  Data := '';
  for I := 0 to 15999 do
    if (I div 10) mod 2 = 0 then Data := Data + Chr(100) else Data := Data + Chr(60);
  Result := 'RIFF' + LE32(36 + 16000) + 'WAVEfmt ' + LE32(16) + Chr(1) + Chr(0) + Chr(1) + Chr(0) +
    LE32(8000) + LE32(8000) + Chr(1) + Chr(0) + Chr(8) + Chr(0) + 'data' + LE32(16000) + Data;
end;

function ModeName(M: TMPModes): string;
begin
  case M of
    mpNotReady: Result := 'not ready';
    mpStopped: Result := 'stopped';
    mpPlaying: Result := 'playing';
    mpPaused: Result := 'paused';
    mpOpen: Result := 'opening';
  else
    Result := 'busy';
  end;
end;

procedure MCIObject1OnError(Sender: TObject; ErrorMessage: string);
begin
  LengthLabel.Caption := 'Error: ' + ErrorMessage;
end;

procedure WebBrowser1OnDocumentComplete(Sender: TObject; const pDisp: IDispatch; var URL: OleVariant);
begin
  PageLabel.Caption := 'Page: ' + WebBrowser1.LocationName;
end;

procedure Form1OnCreate(Sender: TObject);
var
  F: string;
begin
  F := RepConst('%TMPAPPDIR%\tone.wav');
  SaveStringToFile(F, ToneWav, False);
  MCIObject1.FileName := F;
  MCIObject1.Open;
  if MCIObject1.CanPlay then
    LengthLabel.Caption := 'Length: ' + IntToStr(MCIObject1.Length) + ' ms';
  WebBrowser1.Navigate('%Embedded%\about.html');
  WindowsMediaPlayer1.Open(F);
  if WindowsMediaPlayer1.HasError then
    PlayerLabel.Caption := 'Media player: ' + WindowsMediaPlayer1.ErrorDescription
  else
    PlayerLabel.Caption := 'Media player: ' + ExtractFileName(WindowsMediaPlayer1.GetCurrentFile) + ', ' +
      FloatToStr(WindowsMediaPlayer1.Duration) + ' s';
  SayButton.Enabled := TTS_CheckInstallation;
end;

procedure Timer1OnTimer(Sender: TObject);
begin
  ModeLabel.Caption := 'Mode: ' + ModeName(MCIObject1.Mode) + ', at ' + IntToStr(MCIObject1.Position) + ' ms';
end;

procedure PlayButtonOnClick(Sender: TObject);
begin
  if MCIObject1.Mode = mpPaused then MCIObject1.Resume else MCIObject1.Play;
end;

procedure PauseButtonOnClick(Sender: TObject);
begin
  MCIObject1.Pause;
end;

procedure StopButtonOnClick(Sender: TObject);
begin
  MCIObject1.Stop;
  MCIObject1.Position := 0;
end;

procedure SayButtonOnClick(Sender: TObject);
begin
  TTS_Speak(SpeechEdit.Text);
end;
