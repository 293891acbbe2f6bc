// A media launcher: the list shows the sounds, videos and documents the project carries (add them
// with Project > Embedded Files). Play plays a sound in the background or a video in the media panel;
// "Open with..." hands any file to the program the computer opens it with.

var
  Files: TStringList;

function HasExtension(const FileName, Extensions: string): Boolean;
begin
  Result := Pos(LowerCase(ExtractFileExt(FileName)) + '.', Extensions) > 0;
end;

function IsSound(const FileName: string): Boolean;
begin
  Result := HasExtension(FileName, '.wav.mp3.ogg.mid.mod.xm.it.s3m.');
end;

function SelectedFile: string;
begin
  Result := '';
  if ListBox1.ItemIndex >= 0 then
    Result := Files[ListBox1.ItemIndex];
end;

procedure Form1OnCreate(Sender: TObject);
var
  I: Integer;
begin
  Files := TStringList.Create;
  ListFiles(RepConst('%Embedded%'), '*.*', Files, True);
  for I := 0 to Files.Count - 1 do
    ListBox1.Items.Add(ExtractFileName(Files[I]));
  if ListBox1.Items.Count > 0 then
    ListBox1.ItemIndex := 0;
end;

procedure ButtonPlayOnClick(Sender: TObject);
var
  FileName: string;
begin
  FileName := SelectedFile;
  if FileName = '' then
    Exit;
  LabelNow.Caption := 'Playing ' + ExtractFileName(FileName);
  if IsSound(FileName) then
  begin
    InternalPlayList.Active := False;
    InternalPlayList.Clear;
    InternalPlayList.Add(FileName);
    InternalPlayList.Active := True;
  end
  else
  begin
    MCIObject1.FileName := FileName;
    MCIObject1.Open;
    MCIObject1.Play;
  end;
end;

procedure ListBox1OnDblClick(Sender: TObject);
begin
  ButtonPlayOnClick(Sender);
end;

procedure ButtonStopOnClick(Sender: TObject);
begin
  InternalPlayList.Active := False;
  MCIObject1.Stop;
  LabelNow.Caption := '';
end;

procedure ButtonOpenOnClick(Sender: TObject);
var
  ErrorCode: Integer;
begin
  if SelectedFile <> '' then
    ShellExec(SelectedFile, '', RepConst('%Embedded%'), SW_SHOWNORMAL, ErrorCode);
end;

procedure ButtonExitOnClick(Sender: TObject);
begin
  Form1.Close;
end;
