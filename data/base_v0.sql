-- The tables of the oldest database layout (schema version 0), as the upgrade finds them before its
-- first step: the fields and tables that the upgrade steps add are not here, and the old columns that
-- they convert or drop still are. The upgrade turns this database into the current one.
-- Statements end with a semicolon at the end of a line; lines starting with "--" are comments.

CREATE TABLE tblPluRetail (
  Code TEXT(14),
  Code14 TEXT(14),
  Barcode TEXT(14),
  [Dept#] SMALLINT,
  Description TEXT(20),
  Price1 CURRENCY,
  Price2 CURRENCY,
  Price3 CURRENCY,
  Program SMALLINT,
  TareTable SMALLINT,
  HourlyGroupNo LONG,
  BaseQty SMALLINT,
  ProgramTax SMALLINT,
  CommissionNo SMALLINT,
  CondimentProgram SMALLINT,
  CondimentTableNo SMALLINT,
  LinkSetType SMALLINT,
  LinkSetTableNo SMALLINT,
  MixMatchTableNo SMALLINT,
  RecipeTableNo1 SMALLINT,
  RecipeTableNo2 SMALLINT,
  RecipeTableNo3 SMALLINT,
  GroupNumber SMALLINT,
  KP1 SMALLINT,
  KP2 SMALLINT,
  PintQty SMALLINT,
  PromoGroup SMALLINT,
  Points1 SMALLINT,
  Points2 SMALLINT,
  Modified YESNO,
  [Delete] YESNO
);

CREATE UNIQUE INDEX Code ON tblPluRetail (Code);
CREATE UNIQUE INDEX Code14 ON tblPluRetail (Code14);
CREATE INDEX Barcode ON tblPluRetail (Barcode);

CREATE TABLE tblDepartments (
  [Dept#] SMALLINT,
  DEPTDescription TEXT(20),
  [Group] SMALLINT,
  Discount YESNO,
  Price CURRENCY,
  Tax1 SMALLINT,
  Tax2 SMALLINT,
  Program SMALLINT,
  TareTable SMALLINT,
  ProgramTax SMALLINT,
  CommissionNo SMALLINT,
  KP1 SMALLINT,
  KP2 SMALLINT,
  PromoGroup SMALLINT,
  CONSTRAINT PrimaryKey PRIMARY KEY ([Dept#])
);

CREATE TABLE tblRegisterTypes (
  RegisterCode SMALLINT,
  registerType TEXT(30),
  CONSTRAINT PrimaryKey PRIMARY KEY (RegisterCode)
);

INSERT INTO tblRegisterTypes (RegisterCode, registerType) VALUES (240, 'Tavik MC-B240');
INSERT INTO tblRegisterTypes (RegisterCode, registerType) VALUES (260, 'Tavik MC-B260');
INSERT INTO tblRegisterTypes (RegisterCode, registerType) VALUES (270, 'Tavik MC-B270');
INSERT INTO tblRegisterTypes (RegisterCode, registerType) VALUES (370, 'Tavik MC-B370');
INSERT INTO tblRegisterTypes (RegisterCode, registerType) VALUES (371, 'TavikSmart MC-B370');
INSERT INTO tblRegisterTypes (RegisterCode, registerType) VALUES (390, 'Tavik MC-B390');
INSERT INTO tblRegisterTypes (RegisterCode, registerType) VALUES (391, 'TavikSmart MC-B390');
INSERT INTO tblRegisterTypes (RegisterCode, registerType) VALUES (870, 'Tavik MC-B870');
INSERT INTO tblRegisterTypes (RegisterCode, registerType) VALUES (871, 'TavikSmart MC-B870');
INSERT INTO tblRegisterTypes (RegisterCode, registerType) VALUES (892, 'Tavik MC-B892');
INSERT INTO tblRegisterTypes (RegisterCode, registerType) VALUES (5800, 'Tavik KV-5800');

CREATE TABLE fds (
  RegisterNumber LONG,
  FileNumber SMALLINT,
  RegType SMALLINT,
  NumFields SMALLINT,
  NumRecords SMALLINT,
  LabelSize SMALLINT,
  F1Size SMALLINT,
  F2Size SMALLINT,
  F3Size SMALLINT,
  F4Size SMALLINT,
  F5Size SMALLINT,
  F6Size SMALLINT,
  F7Size SMALLINT,
  F8Size SMALLINT,
  F9Size SMALLINT,
  F10Size SMALLINT,
  F11Size SMALLINT,
  F12Size SMALLINT,
  F13Size SMALLINT,
  F14Size SMALLINT,
  F15Size SMALLINT,
  F16Size SMALLINT,
  F17Size SMALLINT,
  F18Size SMALLINT,
  F19Size SMALLINT,
  F20Size SMALLINT,
  F21Size SMALLINT,
  F22Size SMALLINT,
  F23Size SMALLINT,
  F24Size SMALLINT,
  F25Size SMALLINT,
  F26Size SMALLINT,
  F27Size SMALLINT,
  F28Size SMALLINT,
  F29Size SMALLINT,
  F30Size SMALLINT,
  F31Size SMALLINT,
  F32Size SMALLINT,
  F33Size SMALLINT,
  F34Size SMALLINT,
  F35Size SMALLINT,
  F36Size SMALLINT,
  F37Size SMALLINT,
  F38Size SMALLINT,
  F39Size SMALLINT,
  F40Size SMALLINT,
  F41Size SMALLINT,
  F42Size SMALLINT,
  F43Size SMALLINT,
  F44Size SMALLINT,
  F45Size SMALLINT,
  F46Size SMALLINT,
  F47Size SMALLINT,
  CONSTRAINT PrimaryKey PRIMARY KEY (RegisterNumber, FileNumber)
);

CREATE TABLE allram (
  RegisterNumber LONG,
  RecordNumber LONG,
  RegType SMALLINT,
  data LONGTEXT,
  CONSTRAINT PrimaryKey PRIMARY KEY (RegisterNumber, RecordNumber)
);

CREATE TABLE FreeKey (
  RegisterNumber LONG,
  RegType SMALLINT,
  KeyNumber SMALLINT,
  KeyValue LONG,
  CONSTRAINT PrimaryKey PRIMARY KEY (RegisterNumber, KeyNumber)
);

CREATE TABLE DirectKey (
  RegisterNumber LONG,
  RegType SMALLINT,
  KeyNumber SMALLINT,
  KeyType1 SMALLINT,
  KeyValue1 LONG,
  KeyType2 SMALLINT,
  KeyValue2 LONG,
  KeyType3 SMALLINT,
  KeyValue3 LONG,
  IsPreset YESNO,
  CONSTRAINT PrimaryKey PRIMARY KEY (RegisterNumber, KeyNumber)
);

CREATE TABLE FuncText (
  RegisterNumber LONG,
  RegType SMALLINT,
  FuncNo LONG,
  FuncText TEXT(24),
  FuncTextOrg TEXT(24),
  CONSTRAINT PrimaryKey PRIMARY KEY (RegisterNumber, FuncNo)
);

CREATE TABLE tblLogoText (
  RegisterNumber LONG,
  RegType SMALLINT,
  LogoLine LONG,
  LogoText TEXT(40),
  CONSTRAINT PrimaryKey PRIMARY KEY (RegisterNumber, LogoLine)
);

CREATE TABLE KeyTypeDescription (
  KeyType SMALLINT,
  KeyTypeDesc TEXT(20),
  CONSTRAINT PrimaryKey PRIMARY KEY (KeyType)
);

INSERT INTO KeyTypeDescription (KeyType, KeyTypeDesc) VALUES (0, 'Inhibited');
INSERT INTO KeyTypeDescription (KeyType, KeyTypeDesc) VALUES (1, 'Department');
INSERT INTO KeyTypeDescription (KeyType, KeyTypeDesc) VALUES (2, 'PLU');

CREATE TABLE FreeKeyFunction240 (
  RegType SMALLINT,
  KeyFunction TEXT(30),
  KeyValue LONG,
  CONSTRAINT PrimaryKey PRIMARY KEY (KeyValue)
);

INSERT INTO FreeKeyFunction240 (RegType, KeyValue, KeyFunction) VALUES (240, 256, '0     KEY');
INSERT INTO FreeKeyFunction240 (RegType, KeyValue, KeyFunction) VALUES (240, 257, '1     KEY');
INSERT INTO FreeKeyFunction240 (RegType, KeyValue, KeyFunction) VALUES (240, 258, '2     KEY');
INSERT INTO FreeKeyFunction240 (RegType, KeyValue, KeyFunction) VALUES (240, 259, '3     KEY');
INSERT INTO FreeKeyFunction240 (RegType, KeyValue, KeyFunction) VALUES (240, 260, '4     KEY');
INSERT INTO FreeKeyFunction240 (RegType, KeyValue, KeyFunction) VALUES (240, 261, '5     KEY');
INSERT INTO FreeKeyFunction240 (RegType, KeyValue, KeyFunction) VALUES (240, 262, '6     KEY');
INSERT INTO FreeKeyFunction240 (RegType, KeyValue, KeyFunction) VALUES (240, 263, '7     KEY');
INSERT INTO FreeKeyFunction240 (RegType, KeyValue, KeyFunction) VALUES (240, 264, '8     KEY');
INSERT INTO FreeKeyFunction240 (RegType, KeyValue, KeyFunction) VALUES (240, 265, '9     KEY');
INSERT INTO FreeKeyFunction240 (RegType, KeyValue, KeyFunction) VALUES (240, 266, '00');
INSERT INTO FreeKeyFunction240 (RegType, KeyValue, KeyFunction) VALUES (240, 512, 'DEC POINT');
INSERT INTO FreeKeyFunction240 (RegType, KeyValue, KeyFunction) VALUES (240, 1024, 'X');
INSERT INTO FreeKeyFunction240 (RegType, KeyValue, KeyFunction) VALUES (240, 1280, 'SUB TOTAL');
INSERT INTO FreeKeyFunction240 (RegType, KeyValue, KeyFunction) VALUES (240, 1537, 'TL/CASH');
INSERT INTO FreeKeyFunction240 (RegType, KeyValue, KeyFunction) VALUES (240, 65535, 'INHIBIT');

CREATE TABLE FreeKeyFunction260 (
  RegType SMALLINT,
  KeyFunction TEXT(30),
  KeyValue LONG,
  CONSTRAINT PrimaryKey PRIMARY KEY (KeyValue)
);

INSERT INTO FreeKeyFunction260 (RegType, KeyValue, KeyFunction) VALUES (260, 256, '0     KEY');
INSERT INTO FreeKeyFunction260 (RegType, KeyValue, KeyFunction) VALUES (260, 257, '1     KEY');
INSERT INTO FreeKeyFunction260 (RegType, KeyValue, KeyFunction) VALUES (260, 258, '2     KEY');
INSERT INTO FreeKeyFunction260 (RegType, KeyValue, KeyFunction) VALUES (260, 259, '3     KEY');
INSERT INTO FreeKeyFunction260 (RegType, KeyValue, KeyFunction) VALUES (260, 260, '4     KEY');
INSERT INTO FreeKeyFunction260 (RegType, KeyValue, KeyFunction) VALUES (260, 261, '5     KEY');
INSERT INTO FreeKeyFunction260 (RegType, KeyValue, KeyFunction) VALUES (260, 262, '6     KEY');
INSERT INTO FreeKeyFunction260 (RegType, KeyValue, KeyFunction) VALUES (260, 263, '7     KEY');
INSERT INTO FreeKeyFunction260 (RegType, KeyValue, KeyFunction) VALUES (260, 264, '8     KEY');
INSERT INTO FreeKeyFunction260 (RegType, KeyValue, KeyFunction) VALUES (260, 265, '9     KEY');
INSERT INTO FreeKeyFunction260 (RegType, KeyValue, KeyFunction) VALUES (260, 266, '00');
INSERT INTO FreeKeyFunction260 (RegType, KeyValue, KeyFunction) VALUES (260, 512, 'DEC POINT');
INSERT INTO FreeKeyFunction260 (RegType, KeyValue, KeyFunction) VALUES (260, 1024, 'X');
INSERT INTO FreeKeyFunction260 (RegType, KeyValue, KeyFunction) VALUES (260, 1280, 'SUB TOTAL');
INSERT INTO FreeKeyFunction260 (RegType, KeyValue, KeyFunction) VALUES (260, 1537, 'TL/CASH');
INSERT INTO FreeKeyFunction260 (RegType, KeyValue, KeyFunction) VALUES (260, 65535, 'INHIBIT');
INSERT INTO FreeKeyFunction260 (RegType, KeyValue, KeyFunction) VALUES (260, 10241, 'CLK#');
INSERT INTO FreeKeyFunction260 (RegType, KeyValue, KeyFunction) VALUES (260, 6918, 'AUTO6');
INSERT INTO FreeKeyFunction260 (RegType, KeyValue, KeyFunction) VALUES (260, 6919, 'AUTO7');
INSERT INTO FreeKeyFunction260 (RegType, KeyValue, KeyFunction) VALUES (260, 6920, 'AUTO8');
INSERT INTO FreeKeyFunction260 (RegType, KeyValue, KeyFunction) VALUES (260, 6921, 'AUTO9');
INSERT INTO FreeKeyFunction260 (RegType, KeyValue, KeyFunction) VALUES (260, 6922, 'AUTO10');

CREATE TABLE FreeKeyFunction370 (
  RegType SMALLINT,
  KeyFunction TEXT(30),
  KeyValue LONG,
  CONSTRAINT PrimaryKey PRIMARY KEY (KeyValue)
);

INSERT INTO FreeKeyFunction370 (RegType, KeyValue, KeyFunction) VALUES (370, 256, '0     KEY');
INSERT INTO FreeKeyFunction370 (RegType, KeyValue, KeyFunction) VALUES (370, 257, '1     KEY');
INSERT INTO FreeKeyFunction370 (RegType, KeyValue, KeyFunction) VALUES (370, 258, '2     KEY');
INSERT INTO FreeKeyFunction370 (RegType, KeyValue, KeyFunction) VALUES (370, 259, '3     KEY');
INSERT INTO FreeKeyFunction370 (RegType, KeyValue, KeyFunction) VALUES (370, 260, '4     KEY');
INSERT INTO FreeKeyFunction370 (RegType, KeyValue, KeyFunction) VALUES (370, 261, '5     KEY');
INSERT INTO FreeKeyFunction370 (RegType, KeyValue, KeyFunction) VALUES (370, 262, '6     KEY');
INSERT INTO FreeKeyFunction370 (RegType, KeyValue, KeyFunction) VALUES (370, 263, '7     KEY');
INSERT INTO FreeKeyFunction370 (RegType, KeyValue, KeyFunction) VALUES (370, 264, '8     KEY');
INSERT INTO FreeKeyFunction370 (RegType, KeyValue, KeyFunction) VALUES (370, 265, '9     KEY');
INSERT INTO FreeKeyFunction370 (RegType, KeyValue, KeyFunction) VALUES (370, 266, '00');
INSERT INTO FreeKeyFunction370 (RegType, KeyValue, KeyFunction) VALUES (370, 512, 'DEC POINT');
INSERT INTO FreeKeyFunction370 (RegType, KeyValue, KeyFunction) VALUES (370, 1024, 'X');
INSERT INTO FreeKeyFunction370 (RegType, KeyValue, KeyFunction) VALUES (370, 1280, 'SUB TOTAL');
INSERT INTO FreeKeyFunction370 (RegType, KeyValue, KeyFunction) VALUES (370, 1537, 'TL/CASH');
INSERT INTO FreeKeyFunction370 (RegType, KeyValue, KeyFunction) VALUES (370, 65535, 'INHIBIT');

CREATE TABLE FreeKeyFunction371 (
  RegType SMALLINT,
  KeyFunction TEXT(30),
  KeyValue LONG,
  CONSTRAINT PrimaryKey PRIMARY KEY (KeyValue)
);

INSERT INTO FreeKeyFunction371 (RegType, KeyValue, KeyFunction) VALUES (371, 256, '0     KEY');
INSERT INTO FreeKeyFunction371 (RegType, KeyValue, KeyFunction) VALUES (371, 257, '1     KEY');
INSERT INTO FreeKeyFunction371 (RegType, KeyValue, KeyFunction) VALUES (371, 258, '2     KEY');
INSERT INTO FreeKeyFunction371 (RegType, KeyValue, KeyFunction) VALUES (371, 259, '3     KEY');
INSERT INTO FreeKeyFunction371 (RegType, KeyValue, KeyFunction) VALUES (371, 260, '4     KEY');
INSERT INTO FreeKeyFunction371 (RegType, KeyValue, KeyFunction) VALUES (371, 261, '5     KEY');
INSERT INTO FreeKeyFunction371 (RegType, KeyValue, KeyFunction) VALUES (371, 262, '6     KEY');
INSERT INTO FreeKeyFunction371 (RegType, KeyValue, KeyFunction) VALUES (371, 263, '7     KEY');
INSERT INTO FreeKeyFunction371 (RegType, KeyValue, KeyFunction) VALUES (371, 264, '8     KEY');
INSERT INTO FreeKeyFunction371 (RegType, KeyValue, KeyFunction) VALUES (371, 265, '9     KEY');
INSERT INTO FreeKeyFunction371 (RegType, KeyValue, KeyFunction) VALUES (371, 266, '00');
INSERT INTO FreeKeyFunction371 (RegType, KeyValue, KeyFunction) VALUES (371, 512, 'DEC POINT');
INSERT INTO FreeKeyFunction371 (RegType, KeyValue, KeyFunction) VALUES (371, 1024, 'X');
INSERT INTO FreeKeyFunction371 (RegType, KeyValue, KeyFunction) VALUES (371, 1280, 'SUB TOTAL');
INSERT INTO FreeKeyFunction371 (RegType, KeyValue, KeyFunction) VALUES (371, 1537, 'TL/CASH');
INSERT INTO FreeKeyFunction371 (RegType, KeyValue, KeyFunction) VALUES (371, 65535, 'INHIBIT');
INSERT INTO FreeKeyFunction371 (RegType, KeyValue, KeyFunction) VALUES (371, 24576, 'CARD READ');

CREATE TABLE FreeKeyFunction391 (
  RegType SMALLINT,
  KeyFunction TEXT(255),
  KeyValue LONG,
  CONSTRAINT PrimaryKey PRIMARY KEY (KeyValue)
);

INSERT INTO FreeKeyFunction391 (RegType, KeyValue, KeyFunction) VALUES (391, 256, '0     KEY');
INSERT INTO FreeKeyFunction391 (RegType, KeyValue, KeyFunction) VALUES (391, 257, '1     KEY');
INSERT INTO FreeKeyFunction391 (RegType, KeyValue, KeyFunction) VALUES (391, 258, '2     KEY');
INSERT INTO FreeKeyFunction391 (RegType, KeyValue, KeyFunction) VALUES (391, 259, '3     KEY');
INSERT INTO FreeKeyFunction391 (RegType, KeyValue, KeyFunction) VALUES (391, 260, '4     KEY');
INSERT INTO FreeKeyFunction391 (RegType, KeyValue, KeyFunction) VALUES (391, 261, '5     KEY');
INSERT INTO FreeKeyFunction391 (RegType, KeyValue, KeyFunction) VALUES (391, 262, '6     KEY');
INSERT INTO FreeKeyFunction391 (RegType, KeyValue, KeyFunction) VALUES (391, 263, '7     KEY');
INSERT INTO FreeKeyFunction391 (RegType, KeyValue, KeyFunction) VALUES (391, 264, '8     KEY');
INSERT INTO FreeKeyFunction391 (RegType, KeyValue, KeyFunction) VALUES (391, 265, '9     KEY');
INSERT INTO FreeKeyFunction391 (RegType, KeyValue, KeyFunction) VALUES (391, 266, '00');
INSERT INTO FreeKeyFunction391 (RegType, KeyValue, KeyFunction) VALUES (391, 512, 'DEC POINT');
INSERT INTO FreeKeyFunction391 (RegType, KeyValue, KeyFunction) VALUES (391, 1024, 'X');
INSERT INTO FreeKeyFunction391 (RegType, KeyValue, KeyFunction) VALUES (391, 1280, 'SUB TOTAL');
INSERT INTO FreeKeyFunction391 (RegType, KeyValue, KeyFunction) VALUES (391, 1537, 'TL/CASH');
INSERT INTO FreeKeyFunction391 (RegType, KeyValue, KeyFunction) VALUES (391, 65535, 'INHIBIT');
INSERT INTO FreeKeyFunction391 (RegType, KeyValue, KeyFunction) VALUES (391, 24576, 'CARD READ');

CREATE TABLE FreeKeyFunction870 (
  RegType SMALLINT,
  KeyFunction TEXT(30),
  KeyValue LONG,
  CONSTRAINT PrimaryKey PRIMARY KEY (KeyValue)
);

INSERT INTO FreeKeyFunction870 (RegType, KeyValue, KeyFunction) VALUES (870, 256, '0     KEY');
INSERT INTO FreeKeyFunction870 (RegType, KeyValue, KeyFunction) VALUES (870, 257, '1     KEY');
INSERT INTO FreeKeyFunction870 (RegType, KeyValue, KeyFunction) VALUES (870, 258, '2     KEY');
INSERT INTO FreeKeyFunction870 (RegType, KeyValue, KeyFunction) VALUES (870, 259, '3     KEY');
INSERT INTO FreeKeyFunction870 (RegType, KeyValue, KeyFunction) VALUES (870, 260, '4     KEY');
INSERT INTO FreeKeyFunction870 (RegType, KeyValue, KeyFunction) VALUES (870, 261, '5     KEY');
INSERT INTO FreeKeyFunction870 (RegType, KeyValue, KeyFunction) VALUES (870, 262, '6     KEY');
INSERT INTO FreeKeyFunction870 (RegType, KeyValue, KeyFunction) VALUES (870, 263, '7     KEY');
INSERT INTO FreeKeyFunction870 (RegType, KeyValue, KeyFunction) VALUES (870, 264, '8     KEY');
INSERT INTO FreeKeyFunction870 (RegType, KeyValue, KeyFunction) VALUES (870, 265, '9     KEY');
INSERT INTO FreeKeyFunction870 (RegType, KeyValue, KeyFunction) VALUES (870, 266, '00');
INSERT INTO FreeKeyFunction870 (RegType, KeyValue, KeyFunction) VALUES (870, 512, 'DEC POINT');
INSERT INTO FreeKeyFunction870 (RegType, KeyValue, KeyFunction) VALUES (870, 1024, 'X');
INSERT INTO FreeKeyFunction870 (RegType, KeyValue, KeyFunction) VALUES (870, 1280, 'SUB TOTAL');
INSERT INTO FreeKeyFunction870 (RegType, KeyValue, KeyFunction) VALUES (870, 2561, 'TL/CASH');

CREATE TABLE FreeKeyFunction871 (
  RegType SMALLINT,
  KeyFunction TEXT(30),
  KeyValue LONG,
  CONSTRAINT PrimaryKey PRIMARY KEY (KeyValue)
);

INSERT INTO FreeKeyFunction871 (RegType, KeyValue, KeyFunction) VALUES (871, 256, '0     KEY');
INSERT INTO FreeKeyFunction871 (RegType, KeyValue, KeyFunction) VALUES (871, 257, '1     KEY');
INSERT INTO FreeKeyFunction871 (RegType, KeyValue, KeyFunction) VALUES (871, 258, '2     KEY');
INSERT INTO FreeKeyFunction871 (RegType, KeyValue, KeyFunction) VALUES (871, 259, '3     KEY');
INSERT INTO FreeKeyFunction871 (RegType, KeyValue, KeyFunction) VALUES (871, 260, '4     KEY');
INSERT INTO FreeKeyFunction871 (RegType, KeyValue, KeyFunction) VALUES (871, 261, '5     KEY');
INSERT INTO FreeKeyFunction871 (RegType, KeyValue, KeyFunction) VALUES (871, 262, '6     KEY');
INSERT INTO FreeKeyFunction871 (RegType, KeyValue, KeyFunction) VALUES (871, 263, '7     KEY');
INSERT INTO FreeKeyFunction871 (RegType, KeyValue, KeyFunction) VALUES (871, 264, '8     KEY');
INSERT INTO FreeKeyFunction871 (RegType, KeyValue, KeyFunction) VALUES (871, 265, '9     KEY');
INSERT INTO FreeKeyFunction871 (RegType, KeyValue, KeyFunction) VALUES (871, 266, '00');
INSERT INTO FreeKeyFunction871 (RegType, KeyValue, KeyFunction) VALUES (871, 512, 'DEC POINT');
INSERT INTO FreeKeyFunction871 (RegType, KeyValue, KeyFunction) VALUES (871, 1024, 'X');
INSERT INTO FreeKeyFunction871 (RegType, KeyValue, KeyFunction) VALUES (871, 1280, 'SUB TOTAL');
INSERT INTO FreeKeyFunction871 (RegType, KeyValue, KeyFunction) VALUES (871, 2561, 'TL/CASH');
INSERT INTO FreeKeyFunction871 (RegType, KeyValue, KeyFunction) VALUES (871, 24576, 'CARD READ');

-- The register list and comms defaults of the oldest layout; the upgrade builds RegisterParameters from
-- them and then drops both.
CREATE TABLE Registers (
  regnum LONG,
  regtype SMALLINT,
  modified YESNO
);

CREATE TABLE Defaults (
  parity TEXT(1),
  CommsLog YESNO,
  logowidth TEXT(2),
  retries TEXT(2),
  PortNumber SMALLINT,
  baudrate LONG,
  databits SMALLINT,
  stopbits SMALLINT
);

INSERT INTO Defaults (parity, CommsLog, logowidth, retries, PortNumber, baudrate, databits, stopbits) VALUES ('O', -1, '30', '2', 1, 38400, 7, 1);
