// An autorun menu: hover labels that light up under the mouse, a line that says what each item
// does, and a marker beside the item the mouse is on.

procedure Describe(Item: TInteractiveLabel; Text: string);
begin
  Status.Caption := Text;
  Marker.Top := Item.Top + 5;
  Marker.Brush.Color := clYellow;
end;

procedure ItemInstallEnter(Sender: TObject);
begin
  Describe(ItemInstall, 'Copies the program to your computer.');
end;

procedure ItemBrowseEnter(Sender: TObject);
begin
  Describe(ItemBrowse, 'Opens the disc in the file manager.');
end;

procedure ItemReadMeEnter(Sender: TObject);
begin
  Describe(ItemReadMe, 'Shows the notes that came with the program.');
end;

procedure ItemExitEnter(Sender: TObject);
begin
  Describe(ItemExit, 'Closes this menu.');
end;

procedure ItemLeave(Sender: TObject);
begin
  Status.Caption := 'Point at an item to learn what it does.';
  Marker.Brush.Color := clGray;
end;

procedure ItemExitClick(Sender: TObject);
begin
  Form1.Close;
end;

procedure Form1OnCreate(Sender: TObject);
begin
  ItemInstall.OnMouseEnter := @ItemInstallEnter;
  ItemBrowse.OnMouseEnter := @ItemBrowseEnter;
  ItemReadMe.OnMouseEnter := @ItemReadMeEnter;
  ItemExit.OnMouseEnter := @ItemExitEnter;
  ItemInstall.OnMouseLeave := @ItemLeave;
  ItemBrowse.OnMouseLeave := @ItemLeave;
  ItemReadMe.OnMouseLeave := @ItemLeave;
  ItemExit.OnMouseLeave := @ItemLeave;
  ItemExit.OnClick := @ItemExitClick;
  ItemReadMe.RunFileOnClick := '%SRCDIR%/readme.txt';
  // The menu opens with the first item described, as if the mouse were on it.
  ItemInstall.ColorNormal := clYellow;
  ItemInstallEnter(ItemInstall);
end;
