// Holiday pictures, made from the Picture Show template. A picture show: the pictures the project carries (add them with Project > Embedded Files), one at a
// time with a transition of the picture show. Back and Next turn them, Auto play turns them every four
// seconds (Timer1.Interval). While PicShow1.Style is 0 every picture gets a transition of its own;
// set a style in the inspector to use one for all of them.

var
  Pictures: TStringList;
  Current: Integer;
  FixedStyle: Integer;

function IsPicture(const FileName: string): Boolean;
begin
  Result := Pos(LowerCase(ExtractFileExt(FileName)) + '.', '.jpg.jpeg.png.bmp.gif.') > 0;
end;

procedure ShowPicture(Index: Integer);
begin
  if Pictures.Count = 0 then
    Exit;
  Current := (Index + Pictures.Count) mod Pictures.Count;
  if FixedStyle <= 0 then
    PicShow1.Style := Random(150) + 1;
  PicShow1.Picture.LoadFromFile(Pictures[Current]);
  PicShow1.Execute;
  LabelName.Caption := ExtractFileName(Pictures[Current]) + '  (' + IntToStr(Current + 1) + '/' +
    IntToStr(Pictures.Count) + ')';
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
    if IsPicture(Files[I]) then
      Pictures.Add(Files[I]);
  Files.Free;
  ShowPicture(0);
end;

procedure ButtonNextOnClick(Sender: TObject);
begin
  ShowPicture(Current + 1);
end;

procedure ButtonPreviousOnClick(Sender: TObject);
begin
  ShowPicture(Current - 1);
end;

procedure CheckBoxAutoOnClick(Sender: TObject);
begin
  Timer1.Enabled := CheckBoxAuto.Checked;
end;

procedure Timer1OnTimer(Sender: TObject);
begin
  if not PicShow1.Busy then
    ShowPicture(Current + 1);
end;
