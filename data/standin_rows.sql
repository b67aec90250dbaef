-- Rows of the current database that the upgrade steps write (beyond the rows of the version-0
-- database and the tables copied from the reference database). The build uses them to make the
-- working database at the current version while it does not run the upgrade itself.

DELETE FROM tblRegisterTypes WHERE RegisterCode = 892;
INSERT INTO tblRegisterTypes (RegisterCode, registerType) VALUES (5801, 'TavikSmart KV-5800');
INSERT INTO tblRegisterTypes (RegisterCode, registerType) VALUES (160, 'Tavik MC-B160');
INSERT INTO tblRegisterTypes (RegisterCode, registerType) VALUES (890, 'Tavik MC-B890');
INSERT INTO tblRegisterTypes (RegisterCode, registerType) VALUES (872, 'Breckmoor Scanning MC-B870');
INSERT INTO tblRegisterTypes (RegisterCode, registerType) VALUES (350, 'Tavik MC-B350');
INSERT INTO tblRegisterTypes (RegisterCode, registerType) VALUES (891, 'TavikSmart MC-B890');
INSERT INTO tblRegisterTypes (RegisterCode, registerType) VALUES (244, 'Tavik MC-B240S');
INSERT INTO tblRegisterTypes (RegisterCode, registerType) VALUES (254, 'Tavik MC-B250S');
INSERT INTO tblRegisterTypes (RegisterCode, registerType) VALUES (360, 'Tavik KV-360');
INSERT INTO tblRegisterTypes (RegisterCode, registerType) VALUES (380, 'Tavik KV-380');
INSERT INTO tblRegisterTypes (RegisterCode, registerType) VALUES (120, 'Tavik MC-B120');
INSERT INTO tblRegisterTypes (RegisterCode, registerType) VALUES (130, 'Tavik MC-B130');
INSERT INTO tblRegisterTypes (RegisterCode, registerType) VALUES (107, 'Tavik LZ-C107');

INSERT INTO FDS160 (RegisterNumber, RegType, FileNumber, NumFields, NumRecords, LabelSize, F1Size, F2Size, F3Size, F4Size, F5Size, F6Size, F7Size, F8Size, F9Size, F10Size, F11Size, F12Size, F13Size, F14Size, F15Size) VALUES ('000000', 160, 1, 15, 15, 1, 5, 0, 3, 16, 0, 0, 0, 9, 9, 0, 0, 0, 0, 0, 0);
INSERT INTO FDS160 (RegisterNumber, RegType, FileNumber, NumFields, NumRecords, LabelSize, F1Size, F2Size, F3Size, F4Size, F5Size, F6Size, F7Size, F8Size, F9Size, F10Size, F11Size, F12Size, F13Size, F14Size, F15Size) VALUES ('000000', 160, 17, 15, 500, 2, 2, 0, 3, 16, 0, 0, 0, 9, 0, 0, 0, 0, 0, 0, 0);
INSERT INTO FDS160 (RegisterNumber, RegType, FileNumber, NumFields, NumRecords, LabelSize, F1Size, F2Size, F3Size, F4Size, F5Size, F6Size, F7Size, F8Size, F9Size, F10Size, F11Size, F12Size, F13Size, F14Size, F15Size) VALUES ('000000', 160, 33, 15, 0, 2, 0, 0, 0, 0, 0, 0, 0, 9, 9, 0, 0, 0, 0, 0, 0);
INSERT INTO FDS160 (RegisterNumber, RegType, FileNumber, NumFields, NumRecords, LabelSize, F1Size, F2Size, F3Size, F4Size, F5Size, F6Size, F7Size, F8Size, F9Size, F10Size, F11Size, F12Size, F13Size, F14Size, F15Size) VALUES ('000000', 160, 81, 15, 0, 1, 2, 0, 0, 12, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
INSERT INTO FDS160 (RegisterNumber, RegType, FileNumber, NumFields, NumRecords, LabelSize, F1Size, F2Size, F3Size, F4Size, F5Size, F6Size, F7Size, F8Size, F9Size, F10Size, F11Size, F12Size, F13Size, F14Size, F15Size) VALUES ('000000', 160, 82, 15, 0, 2, 0, 0, 0, 0, 0, 0, 0, 9, 0, 0, 0, 0, 0, 0, 0);
INSERT INTO FDS160 (RegisterNumber, RegType, FileNumber, NumFields, NumRecords, LabelSize, F1Size, F2Size, F3Size, F4Size, F5Size, F6Size, F7Size, F8Size, F9Size, F10Size, F11Size, F12Size, F13Size, F14Size, F15Size) VALUES ('000000', 160, 97, 15, 24, 1, 0, 0, 0, 0, 0, 0, 0, 9, 0, 0, 0, 0, 0, 0, 0);
INSERT INTO FDS160 (RegisterNumber, RegType, FileNumber, NumFields, NumRecords, LabelSize, F1Size, F2Size, F3Size, F4Size, F5Size, F6Size, F7Size, F8Size, F9Size, F10Size, F11Size, F12Size, F13Size, F14Size, F15Size) VALUES ('000000', 160, 113, 15, 0, 3, 0, 0, 0, 0, 0, 0, 0, 0, 9, 0, 0, 0, 0, 0, 0);
INSERT INTO FDS160 (RegisterNumber, RegType, FileNumber, NumFields, NumRecords, LabelSize, F1Size, F2Size, F3Size, F4Size, F5Size, F6Size, F7Size, F8Size, F9Size, F10Size, F11Size, F12Size, F13Size, F14Size, F15Size) VALUES ('000000', 160, 160, 15, 0, 0, 30, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
INSERT INTO FDS160 (RegisterNumber, RegType, FileNumber, NumFields, NumRecords, LabelSize, F1Size, F2Size, F3Size, F4Size, F5Size, F6Size, F7Size, F8Size, F9Size, F10Size, F11Size, F12Size, F13Size, F14Size, F15Size) VALUES ('000000', 160, 164, 15, 0, 2, 12, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);

INSERT INTO KeyColours5800 (KeyColour, KeyColourValueDec, KeyColourValueHex, KeyColourOrder, Colour) VALUES ('LIGHT BLUE', 3, '&HFF8080', 1, '');
INSERT INTO KeyColours5800 (KeyColour, KeyColourValueDec, KeyColourValueHex, KeyColourOrder, Colour) VALUES ('BLUE', 1, '&HFF0000', 2, '');
INSERT INTO KeyColours5800 (KeyColour, KeyColourValueDec, KeyColourValueHex, KeyColourOrder, Colour) VALUES ('LIGHT GREEN', 10, '&H80FF80', 3, '');
INSERT INTO KeyColours5800 (KeyColour, KeyColourValueDec, KeyColourValueHex, KeyColourOrder, Colour) VALUES ('GREEN', 2, '&HFF00', 4, '');
INSERT INTO KeyColours5800 (KeyColour, KeyColourValueDec, KeyColourValueHex, KeyColourOrder, Colour) VALUES ('LIGHT RED', 12, '&H8080FF', 5, '');
INSERT INTO KeyColours5800 (KeyColour, KeyColourValueDec, KeyColourValueHex, KeyColourOrder, Colour) VALUES ('RED', 4, '&HFF', 6, '');
INSERT INTO KeyColours5800 (KeyColour, KeyColourValueDec, KeyColourValueHex, KeyColourOrder, Colour) VALUES ('LIGHT MAGENTA', 13, '&HFF80FF', 7, '');
INSERT INTO KeyColours5800 (KeyColour, KeyColourValueDec, KeyColourValueHex, KeyColourOrder, Colour) VALUES ('MAGENTA', 5, '&HFF00FF', 8, '');
INSERT INTO KeyColours5800 (KeyColour, KeyColourValueDec, KeyColourValueHex, KeyColourOrder, Colour) VALUES ('BROWN', 6, '&H4080', 9, '');
INSERT INTO KeyColours5800 (KeyColour, KeyColourValueDec, KeyColourValueHex, KeyColourOrder, Colour) VALUES ('LIGHT GREY', 7, '&HC0C0C0', 10, '');
INSERT INTO KeyColours5800 (KeyColour, KeyColourValueDec, KeyColourValueHex, KeyColourOrder, Colour) VALUES ('GREY', 8, '&H808080', 11, '');
INSERT INTO KeyColours5800 (KeyColour, KeyColourValueDec, KeyColourValueHex, KeyColourOrder, Colour) VALUES ('LIGHT CYAN', 11, '&HFFFF80', 12, '');
INSERT INTO KeyColours5800 (KeyColour, KeyColourValueDec, KeyColourValueHex, KeyColourOrder, Colour) VALUES ('CYAN', 9, '&HFFFF00', 13, '');
INSERT INTO KeyColours5800 (KeyColour, KeyColourValueDec, KeyColourValueHex, KeyColourOrder, Colour) VALUES ('YELLOW', 14, '&HFFFF', 14, '');
INSERT INTO KeyColours5800 (KeyColour, KeyColourValueDec, KeyColourValueHex, KeyColourOrder, Colour) VALUES ('WHITE', 15, '&HFFFFFF', 15, '');
INSERT INTO KeyColours5800 (KeyColour, KeyColourValueDec, KeyColourValueHex, KeyColourOrder, Colour) VALUES ('BLACK', 16, '&H0', 16, '');

INSERT INTO tblProgramTypes (ProgramType, ProgramDesc) VALUES (0, 'Inhibited');
INSERT INTO tblProgramTypes (ProgramType, ProgramDesc) VALUES (1, 'Open');
INSERT INTO tblProgramTypes (ProgramType, ProgramDesc) VALUES (2, 'Preset');
INSERT INTO tblProgramTypes (ProgramType, ProgramDesc) VALUES (3, 'Open & Preset');

INSERT INTO FreeKeyFunction870 (RegType, KeyValue, KeyFunction) VALUES (870, 65535, 'INHIBIT');

INSERT INTO FreeKeyFunction871 (RegType, KeyValue, KeyFunction) VALUES (871, 65535, 'INHIBIT');

DELETE FROM FreeKeyFunction260 WHERE KeyValue = 10241 OR KeyValue BETWEEN 6918 AND 6922;
INSERT INTO FreeKeyFunction380 (RegType, KeyValue, KeyFunction, SKG) VALUES (380, 7689, 'CREDIT 9', 30);

INSERT INTO FreeKeyFunction370 (RegType, KeyValue, KeyFunction) VALUES (370, 15872, 'MEMBER ENQUIRY');

INSERT INTO FreeKeyFunction890 (RegType, KeyValue, KeyFunction, SKG) VALUES (890, 24066, 'MEMBER ENQUIRY', 94);

UPDATE FreeKeyFunction240 SET SKG = KeyValue / 256 WHERE SKG IS NULL;
UPDATE FreeKeyFunction260 SET SKG = KeyValue / 256 WHERE SKG IS NULL;
UPDATE FreeKeyFunction370 SET SKG = KeyValue / 256 WHERE SKG IS NULL;
UPDATE FreeKeyFunction371 SET SKG = KeyValue / 256 WHERE SKG IS NULL;
UPDATE FreeKeyFunction391 SET SKG = KeyValue / 256 WHERE SKG IS NULL;
UPDATE FreeKeyFunction870 SET SKG = KeyValue / 256 WHERE SKG IS NULL;
UPDATE FreeKeyFunction871 SET SKG = KeyValue / 256 WHERE SKG IS NULL;
INSERT INTO DatabaseVersion (DatabaseVersionNumber) VALUES (38);
