// A slide show: the pictures among the project's embedded files in turn, with transitions of the
// picture show, each for PicShow1.Tag milliseconds; the sounds among them play as background music.
// A caption of Label1 is shown as a message when the show starts. While PicShow1.Style is 0 every
// picture gets a transition of its own; any other style is used for all of them. A click or a key
// shows the next picture, Escape ends the show.

var
  Pictures: TStringList;
  Current: Integer;
  FixedStyle: Integer;

function HasExtension(const FileName, Extensions: string): Boolean;
begin
  Result := Pos(LowerCase(ExtractFileExt(FileName)) + '.', Extensions) > 0;
end;

procedure ShowNext;
begin
  if Pictures.Count = 0 then
    Exit;
  if FixedStyle <= 0 then
    PicShow1.Style := Random(150) + 1;
  PicShow1.Picture.LoadFromFile(Pictures[Current]);
  PicShow1.Execute;
  Current := (Current + 1) mod Pictures.Count;
end;

procedure Form1OnCreate(Sender: TObject);
var
  Files: TStringList;
  I: Integer;
begin
  Randomize;
  FixedStyle := PicShow1.Style;
  Pictures := TStringList.Create;
  Files := TStringList.Create;
  ListFiles(RepConst('%Embedded%'), '*.*', Files, True);
  for I := 0 to Files.Count - 1 do
    if HasExtension(Files[I], '.jpg.jpeg.png.bmp.gif.') then
      Pictures.Add(Files[I])
    else if HasExtension(Files[I], '.wav.mp3.ogg.mid.mod.xm.it.s3m.') then
      InternalPlayList.Add(Files[I]);
  Files.Free;
  LabelEmpty.Visible := Pictures.Count = 0;
  // The picture show covers the labels of the form: without pictures the form shows the hint.
  PicShow1.Visible := Pictures.Count > 0;
  if Label1.Caption <> '' then
    ShowMessage(Label1.Caption);
  if InternalPlayList.Count > 0 then
    InternalPlayList.Active := True;
  if PicShow1.Tag > 0 then
    Timer1.Interval := PicShow1.Tag
  else
    Timer1.Interval := 1;
  ShowNext;
  Timer1.Enabled := Pictures.Count > 1;
end;

procedure Timer1OnTimer(Sender: TObject);
begin
  if not PicShow1.Busy then
    ShowNext;
end;

procedure PicShow1OnClick(Sender: TObject);
begin
  ShowNext;
end;

procedure Form1OnKeyPress(Sender: TObject; var Key: Char);
begin
  if Key = #27 then
    Form1.Close
  else
    ShowNext;
end;
