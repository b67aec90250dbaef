-- The reference database "dbUpdates.mdb" shipped beside the program: the key-function and key-group
-- tables that the upgrade copies into a working database, and the key-attribute templates of the
-- keyboard conversion. The rows are a small set (see README.md).

CREATE TABLE FreeKeyFunction107 (
  RegType LONG,
  KeyFunction TEXT(255),
  KeyValue LONG,
  SKG LONG,
  CONSTRAINT PrimaryKey PRIMARY KEY (KeyValue)
);

INSERT INTO FreeKeyFunction107 (RegType, KeyValue, KeyFunction, SKG) VALUES (107, 1, '0     KEY', 0);
INSERT INTO FreeKeyFunction107 (RegType, KeyValue, KeyFunction, SKG) VALUES (107, 257, '1     KEY', 1);
INSERT INTO FreeKeyFunction107 (RegType, KeyValue, KeyFunction, SKG) VALUES (107, 513, '2     KEY', 2);
INSERT INTO FreeKeyFunction107 (RegType, KeyValue, KeyFunction, SKG) VALUES (107, 769, '3     KEY', 3);
INSERT INTO FreeKeyFunction107 (RegType, KeyValue, KeyFunction, SKG) VALUES (107, 1025, '4     KEY', 4);
INSERT INTO FreeKeyFunction107 (RegType, KeyValue, KeyFunction, SKG) VALUES (107, 1281, '5     KEY', 5);
INSERT INTO FreeKeyFunction107 (RegType, KeyValue, KeyFunction, SKG) VALUES (107, 1537, '6     KEY', 6);
INSERT INTO FreeKeyFunction107 (RegType, KeyValue, KeyFunction, SKG) VALUES (107, 1793, '7     KEY', 7);
INSERT INTO FreeKeyFunction107 (RegType, KeyValue, KeyFunction, SKG) VALUES (107, 2049, '8     KEY', 8);
INSERT INTO FreeKeyFunction107 (RegType, KeyValue, KeyFunction, SKG) VALUES (107, 2305, '9     KEY', 9);
INSERT INTO FreeKeyFunction107 (RegType, KeyValue, KeyFunction, SKG) VALUES (107, 3, 'DEC POINT', 0);
INSERT INTO FreeKeyFunction107 (RegType, KeyValue, KeyFunction, SKG) VALUES (107, 4, 'X', 0);
INSERT INTO FreeKeyFunction107 (RegType, KeyValue, KeyFunction, SKG) VALUES (107, 5, 'SUB-TOTAL / #', 0);
INSERT INTO FreeKeyFunction107 (RegType, KeyValue, KeyFunction, SKG) VALUES (107, 2561, '00', 10);
INSERT INTO FreeKeyFunction107 (RegType, KeyValue, KeyFunction, SKG) VALUES (107, 262, 'TL / NS', 1);
INSERT INTO FreeKeyFunction107 (RegType, KeyValue, KeyFunction, SKG) VALUES (107, 65535, 'INHIBIT', 255);

CREATE TABLE FreeKeyFunction130 (
  RegType LONG,
  KeyFunction TEXT(255),
  KeyValue LONG,
  SKG LONG,
  CONSTRAINT PrimaryKey PRIMARY KEY (KeyValue)
);

INSERT INTO FreeKeyFunction130 (RegType, KeyValue, KeyFunction, SKG) VALUES (130, 256, '0     KEY', 1);
INSERT INTO FreeKeyFunction130 (RegType, KeyValue, KeyFunction, SKG) VALUES (130, 257, '1     KEY', 1);
INSERT INTO FreeKeyFunction130 (RegType, KeyValue, KeyFunction, SKG) VALUES (130, 258, '2     KEY', 1);
INSERT INTO FreeKeyFunction130 (RegType, KeyValue, KeyFunction, SKG) VALUES (130, 259, '3     KEY', 1);
INSERT INTO FreeKeyFunction130 (RegType, KeyValue, KeyFunction, SKG) VALUES (130, 260, '4     KEY', 1);
INSERT INTO FreeKeyFunction130 (RegType, KeyValue, KeyFunction, SKG) VALUES (130, 261, '5     KEY', 1);
INSERT INTO FreeKeyFunction130 (RegType, KeyValue, KeyFunction, SKG) VALUES (130, 262, '6     KEY', 1);
INSERT INTO FreeKeyFunction130 (RegType, KeyValue, KeyFunction, SKG) VALUES (130, 263, '7     KEY', 1);
INSERT INTO FreeKeyFunction130 (RegType, KeyValue, KeyFunction, SKG) VALUES (130, 264, '8     KEY', 1);
INSERT INTO FreeKeyFunction130 (RegType, KeyValue, KeyFunction, SKG) VALUES (130, 265, '9     KEY', 1);
INSERT INTO FreeKeyFunction130 (RegType, KeyValue, KeyFunction, SKG) VALUES (130, 266, '00', 1);
INSERT INTO FreeKeyFunction130 (RegType, KeyValue, KeyFunction, SKG) VALUES (130, 512, 'DEC POINT', 2);
INSERT INTO FreeKeyFunction130 (RegType, KeyValue, KeyFunction, SKG) VALUES (130, 1024, 'X', 4);
INSERT INTO FreeKeyFunction130 (RegType, KeyValue, KeyFunction, SKG) VALUES (130, 1280, 'SUB TOTAL', 5);
INSERT INTO FreeKeyFunction130 (RegType, KeyValue, KeyFunction, SKG) VALUES (130, 1537, 'TL/CASH', 6);
INSERT INTO FreeKeyFunction130 (RegType, KeyValue, KeyFunction, SKG) VALUES (130, 65535, 'INHIBIT', 255);

CREATE TABLE FreeKeyFunction160 (
  RegType LONG,
  KeyFunction TEXT(255),
  KeyValue LONG,
  SKG LONG,
  CONSTRAINT PrimaryKey PRIMARY KEY (KeyValue)
);

INSERT INTO FreeKeyFunction160 (RegType, KeyValue, KeyFunction, SKG) VALUES (160, 1, '0     KEY', 0);
INSERT INTO FreeKeyFunction160 (RegType, KeyValue, KeyFunction, SKG) VALUES (160, 257, '1     KEY', 1);
INSERT INTO FreeKeyFunction160 (RegType, KeyValue, KeyFunction, SKG) VALUES (160, 513, '2     KEY', 2);
INSERT INTO FreeKeyFunction160 (RegType, KeyValue, KeyFunction, SKG) VALUES (160, 769, '3     KEY', 3);
INSERT INTO FreeKeyFunction160 (RegType, KeyValue, KeyFunction, SKG) VALUES (160, 1025, '4     KEY', 4);
INSERT INTO FreeKeyFunction160 (RegType, KeyValue, KeyFunction, SKG) VALUES (160, 1281, '5     KEY', 5);
INSERT INTO FreeKeyFunction160 (RegType, KeyValue, KeyFunction, SKG) VALUES (160, 1537, '6     KEY', 6);
INSERT INTO FreeKeyFunction160 (RegType, KeyValue, KeyFunction, SKG) VALUES (160, 1793, '7     KEY', 7);
INSERT INTO FreeKeyFunction160 (RegType, KeyValue, KeyFunction, SKG) VALUES (160, 2049, '8     KEY', 8);
INSERT INTO FreeKeyFunction160 (RegType, KeyValue, KeyFunction, SKG) VALUES (160, 2305, '9     KEY', 9);
INSERT INTO FreeKeyFunction160 (RegType, KeyValue, KeyFunction, SKG) VALUES (160, 3, 'DEC POINT', 0);
INSERT INTO FreeKeyFunction160 (RegType, KeyValue, KeyFunction, SKG) VALUES (160, 4, 'X', 0);
INSERT INTO FreeKeyFunction160 (RegType, KeyValue, KeyFunction, SKG) VALUES (160, 5, 'SUB-TOTAL / #', 0);
INSERT INTO FreeKeyFunction160 (RegType, KeyValue, KeyFunction, SKG) VALUES (160, 2561, '00', 10);
INSERT INTO FreeKeyFunction160 (RegType, KeyValue, KeyFunction, SKG) VALUES (160, 262, 'NS / CA/AT', 1);
INSERT INTO FreeKeyFunction160 (RegType, KeyValue, KeyFunction, SKG) VALUES (160, 65535, 'INHIBIT', 255);

CREATE TABLE FreeKeyFunction244 (
  RegType LONG,
  KeyFunction TEXT(255),
  KeyValue LONG,
  SKG LONG,
  CONSTRAINT PrimaryKey PRIMARY KEY (KeyValue)
);

INSERT INTO FreeKeyFunction244 (RegType, KeyValue, KeyFunction, SKG) VALUES (244, 256, '0     KEY', 1);
INSERT INTO FreeKeyFunction244 (RegType, KeyValue, KeyFunction, SKG) VALUES (244, 257, '1     KEY', 1);
INSERT INTO FreeKeyFunction244 (RegType, KeyValue, KeyFunction, SKG) VALUES (244, 258, '2     KEY', 1);
INSERT INTO FreeKeyFunction244 (RegType, KeyValue, KeyFunction, SKG) VALUES (244, 259, '3     KEY', 1);
INSERT INTO FreeKeyFunction244 (RegType, KeyValue, KeyFunction, SKG) VALUES (244, 260, '4     KEY', 1);
INSERT INTO FreeKeyFunction244 (RegType, KeyValue, KeyFunction, SKG) VALUES (244, 261, '5     KEY', 1);
INSERT INTO FreeKeyFunction244 (RegType, KeyValue, KeyFunction, SKG) VALUES (244, 262, '6     KEY', 1);
INSERT INTO FreeKeyFunction244 (RegType, KeyValue, KeyFunction, SKG) VALUES (244, 263, '7     KEY', 1);
INSERT INTO FreeKeyFunction244 (RegType, KeyValue, KeyFunction, SKG) VALUES (244, 264, '8     KEY', 1);
INSERT INTO FreeKeyFunction244 (RegType, KeyValue, KeyFunction, SKG) VALUES (244, 265, '9     KEY', 1);
INSERT INTO FreeKeyFunction244 (RegType, KeyValue, KeyFunction, SKG) VALUES (244, 266, '00', 1);
INSERT INTO FreeKeyFunction244 (RegType, KeyValue, KeyFunction, SKG) VALUES (244, 512, 'DEC POINT', 2);
INSERT INTO FreeKeyFunction244 (RegType, KeyValue, KeyFunction, SKG) VALUES (244, 1024, 'X', 4);
INSERT INTO FreeKeyFunction244 (RegType, KeyValue, KeyFunction, SKG) VALUES (244, 1280, 'SUB TOTAL', 5);
INSERT INTO FreeKeyFunction244 (RegType, KeyValue, KeyFunction, SKG) VALUES (244, 1537, 'TL/CASH', 6);
INSERT INTO FreeKeyFunction244 (RegType, KeyValue, KeyFunction, SKG) VALUES (244, 65535, 'INHIBIT', 255);

CREATE TABLE FreeKeyFunction350 (
  RegType LONG,
  KeyFunction TEXT(255),
  KeyValue LONG,
  SKG LONG,
  CONSTRAINT PrimaryKey PRIMARY KEY (KeyValue)
);

INSERT INTO FreeKeyFunction350 (RegType, KeyValue, KeyFunction, SKG) VALUES (350, 256, '0     KEY', 1);
INSERT INTO FreeKeyFunction350 (RegType, KeyValue, KeyFunction, SKG) VALUES (350, 257, '1     KEY', 1);
INSERT INTO FreeKeyFunction350 (RegType, KeyValue, KeyFunction, SKG) VALUES (350, 258, '2     KEY', 1);
INSERT INTO FreeKeyFunction350 (RegType, KeyValue, KeyFunction, SKG) VALUES (350, 259, '3     KEY', 1);
INSERT INTO FreeKeyFunction350 (RegType, KeyValue, KeyFunction, SKG) VALUES (350, 260, '4     KEY', 1);
INSERT INTO FreeKeyFunction350 (RegType, KeyValue, KeyFunction, SKG) VALUES (350, 261, '5     KEY', 1);
INSERT INTO FreeKeyFunction350 (RegType, KeyValue, KeyFunction, SKG) VALUES (350, 262, '6     KEY', 1);
INSERT INTO FreeKeyFunction350 (RegType, KeyValue, KeyFunction, SKG) VALUES (350, 263, '7     KEY', 1);
INSERT INTO FreeKeyFunction350 (RegType, KeyValue, KeyFunction, SKG) VALUES (350, 264, '8     KEY', 1);
INSERT INTO FreeKeyFunction350 (RegType, KeyValue, KeyFunction, SKG) VALUES (350, 265, '9     KEY', 1);
INSERT INTO FreeKeyFunction350 (RegType, KeyValue, KeyFunction, SKG) VALUES (350, 266, '00', 1);
INSERT INTO FreeKeyFunction350 (RegType, KeyValue, KeyFunction, SKG) VALUES (350, 512, 'DEC POINT', 2);
INSERT INTO FreeKeyFunction350 (RegType, KeyValue, KeyFunction, SKG) VALUES (350, 1024, 'X', 4);
INSERT INTO FreeKeyFunction350 (RegType, KeyValue, KeyFunction, SKG) VALUES (350, 1280, 'SUB TOTAL', 5);
INSERT INTO FreeKeyFunction350 (RegType, KeyValue, KeyFunction, SKG) VALUES (350, 1537, 'TL/CASH', 6);
INSERT INTO FreeKeyFunction350 (RegType, KeyValue, KeyFunction, SKG) VALUES (350, 65535, 'INHIBIT', 255);

CREATE TABLE FreeKeyFunction380 (
  RegType LONG,
  KeyFunction TEXT(255),
  KeyValue LONG,
  SKG LONG,
  CONSTRAINT PrimaryKey PRIMARY KEY (KeyValue)
);

INSERT INTO FreeKeyFunction380 (RegType, KeyValue, KeyFunction, SKG) VALUES (380, 256, '0     KEY', 1);
INSERT INTO FreeKeyFunction380 (RegType, KeyValue, KeyFunction, SKG) VALUES (380, 257, '1     KEY', 1);
INSERT INTO FreeKeyFunction380 (RegType, KeyValue, KeyFunction, SKG) VALUES (380, 258, '2     KEY', 1);
INSERT INTO FreeKeyFunction380 (RegType, KeyValue, KeyFunction, SKG) VALUES (380, 259, '3     KEY', 1);
INSERT INTO FreeKeyFunction380 (RegType, KeyValue, KeyFunction, SKG) VALUES (380, 260, '4     KEY', 1);
INSERT INTO FreeKeyFunction380 (RegType, KeyValue, KeyFunction, SKG) VALUES (380, 261, '5     KEY', 1);
INSERT INTO FreeKeyFunction380 (RegType, KeyValue, KeyFunction, SKG) VALUES (380, 262, '6     KEY', 1);
INSERT INTO FreeKeyFunction380 (RegType, KeyValue, KeyFunction, SKG) VALUES (380, 263, '7     KEY', 1);
INSERT INTO FreeKeyFunction380 (RegType, KeyValue, KeyFunction, SKG) VALUES (380, 264, '8     KEY', 1);
INSERT INTO FreeKeyFunction380 (RegType, KeyValue, KeyFunction, SKG) VALUES (380, 265, '9     KEY', 1);
INSERT INTO FreeKeyFunction380 (RegType, KeyValue, KeyFunction, SKG) VALUES (380, 266, '00', 1);
INSERT INTO FreeKeyFunction380 (RegType, KeyValue, KeyFunction, SKG) VALUES (380, 512, 'DEC POINT', 2);
INSERT INTO FreeKeyFunction380 (RegType, KeyValue, KeyFunction, SKG) VALUES (380, 1024, 'X', 4);
INSERT INTO FreeKeyFunction380 (RegType, KeyValue, KeyFunction, SKG) VALUES (380, 1280, 'SUB TOTAL', 5);
INSERT INTO FreeKeyFunction380 (RegType, KeyValue, KeyFunction, SKG) VALUES (380, 2561, 'TL/CASH', 10);
INSERT INTO FreeKeyFunction380 (RegType, KeyValue, KeyFunction, SKG) VALUES (380, 65535, 'INHIBIT', 255);

CREATE TABLE FreeKeyFunction872 (
  RegType LONG,
  KeyFunction TEXT(255),
  KeyValue LONG,
  SKG LONG,
  CONSTRAINT PrimaryKey PRIMARY KEY (KeyValue)
);

INSERT INTO FreeKeyFunction872 (RegType, KeyValue, KeyFunction, SKG) VALUES (872, 256, '0     KEY', 1);
INSERT INTO FreeKeyFunction872 (RegType, KeyValue, KeyFunction, SKG) VALUES (872, 257, '1     KEY', 1);
INSERT INTO FreeKeyFunction872 (RegType, KeyValue, KeyFunction, SKG) VALUES (872, 258, '2     KEY', 1);
INSERT INTO FreeKeyFunction872 (RegType, KeyValue, KeyFunction, SKG) VALUES (872, 259, '3     KEY', 1);
INSERT INTO FreeKeyFunction872 (RegType, KeyValue, KeyFunction, SKG) VALUES (872, 260, '4     KEY', 1);
INSERT INTO FreeKeyFunction872 (RegType, KeyValue, KeyFunction, SKG) VALUES (872, 261, '5     KEY', 1);
INSERT INTO FreeKeyFunction872 (RegType, KeyValue, KeyFunction, SKG) VALUES (872, 262, '6     KEY', 1);
INSERT INTO FreeKeyFunction872 (RegType, KeyValue, KeyFunction, SKG) VALUES (872, 263, '7     KEY', 1);
INSERT INTO FreeKeyFunction872 (RegType, KeyValue, KeyFunction, SKG) VALUES (872, 264, '8     KEY', 1);
INSERT INTO FreeKeyFunction872 (RegType, KeyValue, KeyFunction, SKG) VALUES (872, 265, '9     KEY', 1);
INSERT INTO FreeKeyFunction872 (RegType, KeyValue, KeyFunction, SKG) VALUES (872, 266, '00', 1);
INSERT INTO FreeKeyFunction872 (RegType, KeyValue, KeyFunction, SKG) VALUES (872, 512, 'DEC POINT', 2);
INSERT INTO FreeKeyFunction872 (RegType, KeyValue, KeyFunction, SKG) VALUES (872, 1024, 'X', 4);
INSERT INTO FreeKeyFunction872 (RegType, KeyValue, KeyFunction, SKG) VALUES (872, 1280, 'SUB TOTAL', 5);
INSERT INTO FreeKeyFunction872 (RegType, KeyValue, KeyFunction, SKG) VALUES (872, 2561, 'TL/CASH', 10);
INSERT INTO FreeKeyFunction872 (RegType, KeyValue, KeyFunction, SKG) VALUES (872, 65535, 'INHIBIT', 255);

CREATE TABLE FreeKeyFunction890 (
  RegType LONG,
  KeyFunction TEXT(255),
  KeyValue LONG,
  SKG LONG,
  CONSTRAINT PrimaryKey PRIMARY KEY (KeyValue)
);

INSERT INTO FreeKeyFunction890 (RegType, KeyValue, KeyFunction, SKG) VALUES (890, 256, '0     KEY', 1);
INSERT INTO FreeKeyFunction890 (RegType, KeyValue, KeyFunction, SKG) VALUES (890, 257, '1     KEY', 1);
INSERT INTO FreeKeyFunction890 (RegType, KeyValue, KeyFunction, SKG) VALUES (890, 258, '2     KEY', 1);
INSERT INTO FreeKeyFunction890 (RegType, KeyValue, KeyFunction, SKG) VALUES (890, 259, '3     KEY', 1);
INSERT INTO FreeKeyFunction890 (RegType, KeyValue, KeyFunction, SKG) VALUES (890, 260, '4     KEY', 1);
INSERT INTO FreeKeyFunction890 (RegType, KeyValue, KeyFunction, SKG) VALUES (890, 261, '5     KEY', 1);
INSERT INTO FreeKeyFunction890 (RegType, KeyValue, KeyFunction, SKG) VALUES (890, 262, '6     KEY', 1);
INSERT INTO FreeKeyFunction890 (RegType, KeyValue, KeyFunction, SKG) VALUES (890, 263, '7     KEY', 1);
INSERT INTO FreeKeyFunction890 (RegType, KeyValue, KeyFunction, SKG) VALUES (890, 264, '8     KEY', 1);
INSERT INTO FreeKeyFunction890 (RegType, KeyValue, KeyFunction, SKG) VALUES (890, 265, '9     KEY', 1);
INSERT INTO FreeKeyFunction890 (RegType, KeyValue, KeyFunction, SKG) VALUES (890, 266, '00', 1);
INSERT INTO FreeKeyFunction890 (RegType, KeyValue, KeyFunction, SKG) VALUES (890, 512, 'DEC POINT', 2);
INSERT INTO FreeKeyFunction890 (RegType, KeyValue, KeyFunction, SKG) VALUES (890, 1024, 'X', 4);
INSERT INTO FreeKeyFunction890 (RegType, KeyValue, KeyFunction, SKG) VALUES (890, 1280, 'SUB TOTAL', 5);
INSERT INTO FreeKeyFunction890 (RegType, KeyValue, KeyFunction, SKG) VALUES (890, 2561, 'TL/CASH', 10);
INSERT INTO FreeKeyFunction890 (RegType, KeyValue, KeyFunction, SKG) VALUES (890, 65535, 'INHIBIT', 255);

CREATE TABLE FreeKeyFunction891 (
  RegType LONG,
  KeyFunction TEXT(255),
  KeyValue LONG,
  SKG LONG,
  CONSTRAINT PrimaryKey PRIMARY KEY (KeyValue)
);

INSERT INTO FreeKeyFunction891 (RegType, KeyValue, KeyFunction, SKG) VALUES (891, 256, '0     KEY', 1);
INSERT INTO FreeKeyFunction891 (RegType, KeyValue, KeyFunction, SKG) VALUES (891, 257, '1     KEY', 1);
INSERT INTO FreeKeyFunction891 (RegType, KeyValue, KeyFunction, SKG) VALUES (891, 258, '2     KEY', 1);
INSERT INTO FreeKeyFunction891 (RegType, KeyValue, KeyFunction, SKG) VALUES (891, 259, '3     KEY', 1);
INSERT INTO FreeKeyFunction891 (RegType, KeyValue, KeyFunction, SKG) VALUES (891, 260, '4     KEY', 1);
INSERT INTO FreeKeyFunction891 (RegType, KeyValue, KeyFunction, SKG) VALUES (891, 261, '5     KEY', 1);
INSERT INTO FreeKeyFunction891 (RegType, KeyValue, KeyFunction, SKG) VALUES (891, 262, '6     KEY', 1);
INSERT INTO FreeKeyFunction891 (RegType, KeyValue, KeyFunction, SKG) VALUES (891, 263, '7     KEY', 1);
INSERT INTO FreeKeyFunction891 (RegType, KeyValue, KeyFunction, SKG) VALUES (891, 264, '8     KEY', 1);
INSERT INTO FreeKeyFunction891 (RegType, KeyValue, KeyFunction, SKG) VALUES (891, 265, '9     KEY', 1);
INSERT INTO FreeKeyFunction891 (RegType, KeyValue, KeyFunction, SKG) VALUES (891, 266, '00', 1);
INSERT INTO FreeKeyFunction891 (RegType, KeyValue, KeyFunction, SKG) VALUES (891, 512, 'DEC POINT', 2);
INSERT INTO FreeKeyFunction891 (RegType, KeyValue, KeyFunction, SKG) VALUES (891, 1024, 'X', 4);
INSERT INTO FreeKeyFunction891 (RegType, KeyValue, KeyFunction, SKG) VALUES (891, 1280, 'SUB TOTAL', 5);
INSERT INTO FreeKeyFunction891 (RegType, KeyValue, KeyFunction, SKG) VALUES (891, 2561, 'TL/CASH', 10);
INSERT INTO FreeKeyFunction891 (RegType, KeyValue, KeyFunction, SKG) VALUES (891, 65535, 'INHIBIT', 255);
INSERT INTO FreeKeyFunction891 (RegType, KeyValue, KeyFunction, SKG) VALUES (891, 24576, 'CARD READ', 96);

CREATE TABLE FreeKeyFunction5800 (
  RegType LONG,
  KeyFunction TEXT(255),
  KeyValue LONG,
  SKG LONG,
  CONSTRAINT PrimaryKey PRIMARY KEY (KeyValue)
);

INSERT INTO FreeKeyFunction5800 (RegType, KeyValue, KeyFunction, SKG) VALUES (5800, 256, '0     KEY', 1);
INSERT INTO FreeKeyFunction5800 (RegType, KeyValue, KeyFunction, SKG) VALUES (5800, 257, '1     KEY', 1);
INSERT INTO FreeKeyFunction5800 (RegType, KeyValue, KeyFunction, SKG) VALUES (5800, 258, '2     KEY', 1);
INSERT INTO FreeKeyFunction5800 (RegType, KeyValue, KeyFunction, SKG) VALUES (5800, 259, '3     KEY', 1);
INSERT INTO FreeKeyFunction5800 (RegType, KeyValue, KeyFunction, SKG) VALUES (5800, 260, '4     KEY', 1);
INSERT INTO FreeKeyFunction5800 (RegType, KeyValue, KeyFunction, SKG) VALUES (5800, 261, '5     KEY', 1);
INSERT INTO FreeKeyFunction5800 (RegType, KeyValue, KeyFunction, SKG) VALUES (5800, 262, '6     KEY', 1);
INSERT INTO FreeKeyFunction5800 (RegType, KeyValue, KeyFunction, SKG) VALUES (5800, 263, '7     KEY', 1);
INSERT INTO FreeKeyFunction5800 (RegType, KeyValue, KeyFunction, SKG) VALUES (5800, 264, '8     KEY', 1);
INSERT INTO FreeKeyFunction5800 (RegType, KeyValue, KeyFunction, SKG) VALUES (5800, 265, '9     KEY', 1);
INSERT INTO FreeKeyFunction5800 (RegType, KeyValue, KeyFunction, SKG) VALUES (5800, 266, '00', 1);
INSERT INTO FreeKeyFunction5800 (RegType, KeyValue, KeyFunction, SKG) VALUES (5800, 512, 'DEC POINT', 2);
INSERT INTO FreeKeyFunction5800 (RegType, KeyValue, KeyFunction, SKG) VALUES (5800, 1024, 'X', 4);
INSERT INTO FreeKeyFunction5800 (RegType, KeyValue, KeyFunction, SKG) VALUES (5800, 1280, 'SUB TOTAL', 5);
INSERT INTO FreeKeyFunction5800 (RegType, KeyValue, KeyFunction, SKG) VALUES (5800, 2561, 'TL/CASH', 10);
INSERT INTO FreeKeyFunction5800 (RegType, KeyValue, KeyFunction, SKG) VALUES (5800, 65535, 'INHIBIT', 255);

CREATE TABLE FreeKeyFunction5801 (
  RegType LONG,
  KeyFunction TEXT(255),
  KeyValue LONG,
  SKG LONG,
  CONSTRAINT PrimaryKey PRIMARY KEY (KeyValue)
);

INSERT INTO FreeKeyFunction5801 (RegType, KeyValue, KeyFunction, SKG) VALUES (5801, 256, '0     KEY', 1);
INSERT INTO FreeKeyFunction5801 (RegType, KeyValue, KeyFunction, SKG) VALUES (5801, 257, '1     KEY', 1);
INSERT INTO FreeKeyFunction5801 (RegType, KeyValue, KeyFunction, SKG) VALUES (5801, 258, '2     KEY', 1);
INSERT INTO FreeKeyFunction5801 (RegType, KeyValue, KeyFunction, SKG) VALUES (5801, 259, '3     KEY', 1);
INSERT INTO FreeKeyFunction5801 (RegType, KeyValue, KeyFunction, SKG) VALUES (5801, 260, '4     KEY', 1);
INSERT INTO FreeKeyFunction5801 (RegType, KeyValue, KeyFunction, SKG) VALUES (5801, 261, '5     KEY', 1);
INSERT INTO FreeKeyFunction5801 (RegType, KeyValue, KeyFunction, SKG) VALUES (5801, 262, '6     KEY', 1);
INSERT INTO FreeKeyFunction5801 (RegType, KeyValue, KeyFunction, SKG) VALUES (5801, 263, '7     KEY', 1);
INSERT INTO FreeKeyFunction5801 (RegType, KeyValue, KeyFunction, SKG) VALUES (5801, 264, '8     KEY', 1);
INSERT INTO FreeKeyFunction5801 (RegType, KeyValue, KeyFunction, SKG) VALUES (5801, 265, '9     KEY', 1);
INSERT INTO FreeKeyFunction5801 (RegType, KeyValue, KeyFunction, SKG) VALUES (5801, 266, '00', 1);
INSERT INTO FreeKeyFunction5801 (RegType, KeyValue, KeyFunction, SKG) VALUES (5801, 512, 'DEC POINT', 2);
INSERT INTO FreeKeyFunction5801 (RegType, KeyValue, KeyFunction, SKG) VALUES (5801, 1024, 'X', 4);
INSERT INTO FreeKeyFunction5801 (RegType, KeyValue, KeyFunction, SKG) VALUES (5801, 1280, 'SUB TOTAL', 5);
INSERT INTO FreeKeyFunction5801 (RegType, KeyValue, KeyFunction, SKG) VALUES (5801, 2561, 'TL/CASH', 10);
INSERT INTO FreeKeyFunction5801 (RegType, KeyValue, KeyFunction, SKG) VALUES (5801, 65535, 'INHIBIT', 255);
INSERT INTO FreeKeyFunction5801 (RegType, KeyValue, KeyFunction, SKG) VALUES (5801, 24576, 'CARD READ', 96);

CREATE TABLE SKGs (
  TavikSmart YESNO,
  Description TEXT(255),
  SKGt TEXT(255),
  SKG LONG,
  CONSTRAINT PrimaryKey PRIMARY KEY (SKG)
);

INSERT INTO SKGs (TavikSmart, Description, SKGt, SKG) VALUES (0, 'Numeric Keys', 'NUM', 1);
INSERT INTO SKGs (TavikSmart, Description, SKGt, SKG) VALUES (0, 'Decimal Point', 'DP', 2);
INSERT INTO SKGs (TavikSmart, Description, SKGt, SKG) VALUES (0, 'Multiply', 'MUL', 4);
INSERT INTO SKGs (TavikSmart, Description, SKGt, SKG) VALUES (0, 'Subtotal', 'SUB', 5);
INSERT INTO SKGs (TavikSmart, Description, SKGt, SKG) VALUES (0, 'Tender Keys', 'TND', 6);
INSERT INTO SKGs (TavikSmart, Description, SKGt, SKG) VALUES (0, 'Credit Keys', 'CRD', 30);
INSERT INTO SKGs (TavikSmart, Description, SKGt, SKG) VALUES (0, 'Member Keys', 'MEM', 62);
INSERT INTO SKGs (TavikSmart, Description, SKGt, SKG) VALUES (-1, 'Smart Card Keys', 'SMC', 96);
INSERT INTO SKGs (TavikSmart, Description, SKGt, SKG) VALUES (0, 'Inhibit', 'INH', 255);

CREATE TABLE SKGb (
  TavikSmart YESNO,
  Description TEXT(255),
  SKGt TEXT(255),
  SKG LONG,
  CONSTRAINT PrimaryKey PRIMARY KEY (SKG)
);

INSERT INTO SKGb (TavikSmart, Description, SKGt, SKG) VALUES (0, 'Numeric Keys', 'NUM', 1);
INSERT INTO SKGb (TavikSmart, Description, SKGt, SKG) VALUES (0, 'Decimal Point', 'DP', 2);
INSERT INTO SKGb (TavikSmart, Description, SKGt, SKG) VALUES (0, 'Multiply', 'MUL', 4);
INSERT INTO SKGb (TavikSmart, Description, SKGt, SKG) VALUES (0, 'Subtotal', 'SUB', 5);
INSERT INTO SKGb (TavikSmart, Description, SKGt, SKG) VALUES (0, 'Tender Keys', 'TND', 10);
INSERT INTO SKGb (TavikSmart, Description, SKGt, SKG) VALUES (0, 'Credit Keys', 'CRD', 30);
INSERT INTO SKGb (TavikSmart, Description, SKGt, SKG) VALUES (0, 'Member Keys', 'MEM', 94);
INSERT INTO SKGb (TavikSmart, Description, SKGt, SKG) VALUES (-1, 'Smart Card Keys', 'SMC', 96);
INSERT INTO SKGb (TavikSmart, Description, SKGt, SKG) VALUES (0, 'Inhibit', 'INH', 255);

CREATE TABLE SKG160 (
  TavikSmart YESNO,
  Description TEXT(255),
  SKGt TEXT(255),
  SKG LONG,
  CONSTRAINT PrimaryKey PRIMARY KEY (SKG)
);

INSERT INTO SKG160 (TavikSmart, Description, SKGt, SKG) VALUES (0, 'Numeric and Function Keys', 'NUMF', 0);
INSERT INTO SKG160 (TavikSmart, Description, SKGt, SKG) VALUES (0, 'Numeric Key 1 and Tender', 'NUM1', 1);
INSERT INTO SKG160 (TavikSmart, Description, SKGt, SKG) VALUES (0, 'Numeric Key 2', 'NUM2', 2);
INSERT INTO SKG160 (TavikSmart, Description, SKGt, SKG) VALUES (0, 'Numeric Key 3', 'NUM3', 3);
INSERT INTO SKG160 (TavikSmart, Description, SKGt, SKG) VALUES (0, 'Numeric Key 4', 'NUM4', 4);
INSERT INTO SKG160 (TavikSmart, Description, SKGt, SKG) VALUES (0, 'Numeric Key 5', 'NUM5', 5);
INSERT INTO SKG160 (TavikSmart, Description, SKGt, SKG) VALUES (0, 'Numeric Key 6', 'NUM6', 6);
INSERT INTO SKG160 (TavikSmart, Description, SKGt, SKG) VALUES (0, 'Numeric Key 7', 'NUM7', 7);
INSERT INTO SKG160 (TavikSmart, Description, SKGt, SKG) VALUES (0, 'Numeric Key 8', 'NUM8', 8);
INSERT INTO SKG160 (TavikSmart, Description, SKGt, SKG) VALUES (0, 'Numeric Key 9', 'NUM9', 9);
INSERT INTO SKG160 (TavikSmart, Description, SKGt, SKG) VALUES (0, 'Double Zero', 'DZ', 10);
INSERT INTO SKG160 (TavikSmart, Description, SKGt, SKG) VALUES (0, 'Inhibit', 'INH', 255);

CREATE TABLE SKG130 (
  TavikSmart YESNO,
  Description TEXT(255),
  SKGt TEXT(255),
  SKG LONG,
  CONSTRAINT PrimaryKey PRIMARY KEY (SKG)
);

INSERT INTO SKG130 (TavikSmart, Description, SKGt, SKG) VALUES (0, 'Numeric Keys', 'NUM', 1);
INSERT INTO SKG130 (TavikSmart, Description, SKGt, SKG) VALUES (0, 'Decimal Point', 'DP', 2);
INSERT INTO SKG130 (TavikSmart, Description, SKGt, SKG) VALUES (0, 'Multiply', 'MUL', 4);
INSERT INTO SKG130 (TavikSmart, Description, SKGt, SKG) VALUES (0, 'Subtotal', 'SUB', 5);
INSERT INTO SKG130 (TavikSmart, Description, SKGt, SKG) VALUES (0, 'Tender Keys', 'TND', 6);
INSERT INTO SKG130 (TavikSmart, Description, SKGt, SKG) VALUES (0, 'Inhibit', 'INH', 255);

CREATE TABLE GamingNewAttrs (
  AttributeIndex LONG,
  Attribute LONG,
  KeyName TEXT(17),
  V0_1 YESNO
);

INSERT INTO GamingNewAttrs (AttributeIndex, Attribute, KeyName, V0_1) VALUES (285, 0, 'GAMING KEY 01', -1);
INSERT INTO GamingNewAttrs (AttributeIndex, Attribute, KeyName, V0_1) VALUES (286, 0, 'GAMING KEY 02', -1);

CREATE TABLE TavikSmartNewAttrs (
  AttributeIndex LONG,
  Attribute LONG,
  KeyName TEXT(17),
  V0_1 YESNO,
  V1_2 YESNO,
  V2_3 YESNO,
  V3_4 YESNO
);

INSERT INTO TavikSmartNewAttrs (AttributeIndex, Attribute, KeyName, V0_1, V1_2, V2_3, V3_4) VALUES (52, 0, 'SMART KEY 01 V0_1', -1, 0, 0, 0);
INSERT INTO TavikSmartNewAttrs (AttributeIndex, Attribute, KeyName, V0_1, V1_2, V2_3, V3_4) VALUES (53, 0, 'SMART KEY 02 V0_1', -1, 0, 0, 0);
INSERT INTO TavikSmartNewAttrs (AttributeIndex, Attribute, KeyName, V0_1, V1_2, V2_3, V3_4) VALUES (132, 0, 'SMART KEY 03 V0_1', -1, 0, 0, 0);
INSERT INTO TavikSmartNewAttrs (AttributeIndex, Attribute, KeyName, V0_1, V1_2, V2_3, V3_4) VALUES (133, 0, 'SMART KEY 04 V0_1', -1, 0, 0, 0);
INSERT INTO TavikSmartNewAttrs (AttributeIndex, Attribute, KeyName, V0_1, V1_2, V2_3, V3_4) VALUES (134, 0, 'SMART KEY 05 V0_1', -1, 0, 0, 0);
INSERT INTO TavikSmartNewAttrs (AttributeIndex, Attribute, KeyName, V0_1, V1_2, V2_3, V3_4) VALUES (135, 0, 'SMART KEY 06 V0_1', -1, 0, 0, 0);
INSERT INTO TavikSmartNewAttrs (AttributeIndex, Attribute, KeyName, V0_1, V1_2, V2_3, V3_4) VALUES (200, 0, 'SMART KEY 07 V0_1', -1, 0, 0, 0);
INSERT INTO TavikSmartNewAttrs (AttributeIndex, Attribute, KeyName, V0_1, V1_2, V2_3, V3_4) VALUES (201, 0, 'SMART KEY 08 V0_1', -1, 0, 0, 0);
INSERT INTO TavikSmartNewAttrs (AttributeIndex, Attribute, KeyName, V0_1, V1_2, V2_3, V3_4) VALUES (202, 0, 'SMART KEY 09 V0_1', -1, 0, 0, 0);
INSERT INTO TavikSmartNewAttrs (AttributeIndex, Attribute, KeyName, V0_1, V1_2, V2_3, V3_4) VALUES (203, 0, 'SMART KEY 10 V0_1', -1, 0, 0, 0);
INSERT INTO TavikSmartNewAttrs (AttributeIndex, Attribute, KeyName, V0_1, V1_2, V2_3, V3_4) VALUES (204, 0, 'SMART KEY 11 V0_1', -1, 0, 0, 0);
INSERT INTO TavikSmartNewAttrs (AttributeIndex, Attribute, KeyName, V0_1, V1_2, V2_3, V3_4) VALUES (205, 0, 'SMART KEY 12 V0_1', -1, 0, 0, 0);
INSERT INTO TavikSmartNewAttrs (AttributeIndex, Attribute, KeyName, V0_1, V1_2, V2_3, V3_4) VALUES (206, 0, 'SMART KEY 13 V0_1', -1, 0, 0, 0);
INSERT INTO TavikSmartNewAttrs (AttributeIndex, Attribute, KeyName, V0_1, V1_2, V2_3, V3_4) VALUES (207, 0, 'SMART KEY 14 V0_1', -1, 0, 0, 0);
INSERT INTO TavikSmartNewAttrs (AttributeIndex, Attribute, KeyName, V0_1, V1_2, V2_3, V3_4) VALUES (208, 0, 'SMART KEY 15 V0_1', -1, 0, 0, 0);
INSERT INTO TavikSmartNewAttrs (AttributeIndex, Attribute, KeyName, V0_1, V1_2, V2_3, V3_4) VALUES (209, 0, 'SMART KEY 16 V0_1', -1, 0, 0, 0);
INSERT INTO TavikSmartNewAttrs (AttributeIndex, Attribute, KeyName, V0_1, V1_2, V2_3, V3_4) VALUES (210, 0, 'SMART KEY 17 V0_1', -1, 0, 0, 0);
INSERT INTO TavikSmartNewAttrs (AttributeIndex, Attribute, KeyName, V0_1, V1_2, V2_3, V3_4) VALUES (211, 0, 'SMART KEY 18 V0_1', -1, 0, 0, 0);
INSERT INTO TavikSmartNewAttrs (AttributeIndex, Attribute, KeyName, V0_1, V1_2, V2_3, V3_4) VALUES (212, 0, 'SMART KEY 19 V0_1', -1, 0, 0, 0);
INSERT INTO TavikSmartNewAttrs (AttributeIndex, Attribute, KeyName, V0_1, V1_2, V2_3, V3_4) VALUES (213, 0, 'SMART KEY 20 V0_1', -1, 0, 0, 0);
INSERT INTO TavikSmartNewAttrs (AttributeIndex, Attribute, KeyName, V0_1, V1_2, V2_3, V3_4) VALUES (214, 0, 'SMART KEY 21 V0_1', -1, 0, 0, 0);
INSERT INTO TavikSmartNewAttrs (AttributeIndex, Attribute, KeyName, V0_1, V1_2, V2_3, V3_4) VALUES (215, 0, 'SMART KEY 22 V0_1', -1, 0, 0, 0);
INSERT INTO TavikSmartNewAttrs (AttributeIndex, Attribute, KeyName, V0_1, V1_2, V2_3, V3_4) VALUES (216, 0, 'SMART KEY 23 V0_1', -1, 0, 0, 0);
INSERT INTO TavikSmartNewAttrs (AttributeIndex, Attribute, KeyName, V0_1, V1_2, V2_3, V3_4) VALUES (217, 0, 'SMART KEY 24 V0_1', -1, 0, 0, 0);
INSERT INTO TavikSmartNewAttrs (AttributeIndex, Attribute, KeyName, V0_1, V1_2, V2_3, V3_4) VALUES (218, 0, 'SMART KEY 25 V0_1', -1, 0, 0, 0);
INSERT INTO TavikSmartNewAttrs (AttributeIndex, Attribute, KeyName, V0_1, V1_2, V2_3, V3_4) VALUES (219, 0, 'SMART KEY 26 V0_1', -1, 0, 0, 0);
INSERT INTO TavikSmartNewAttrs (AttributeIndex, Attribute, KeyName, V0_1, V1_2, V2_3, V3_4) VALUES (220, 0, 'SMART KEY 27 V0_1', -1, 0, 0, 0);
INSERT INTO TavikSmartNewAttrs (AttributeIndex, Attribute, KeyName, V0_1, V1_2, V2_3, V3_4) VALUES (221, 0, 'SMART KEY 28 V0_1', -1, 0, 0, 0);
INSERT INTO TavikSmartNewAttrs (AttributeIndex, Attribute, KeyName, V0_1, V1_2, V2_3, V3_4) VALUES (222, 0, 'SMART KEY 29 V0_1', -1, 0, 0, 0);
INSERT INTO TavikSmartNewAttrs (AttributeIndex, Attribute, KeyName, V0_1, V1_2, V2_3, V3_4) VALUES (223, 0, 'SMART KEY 30 V0_1', -1, 0, 0, 0);
INSERT INTO TavikSmartNewAttrs (AttributeIndex, Attribute, KeyName, V0_1, V1_2, V2_3, V3_4) VALUES (224, 0, 'SMART KEY 31 V0_1', -1, 0, 0, 0);
INSERT INTO TavikSmartNewAttrs (AttributeIndex, Attribute, KeyName, V0_1, V1_2, V2_3, V3_4) VALUES (316, 0, 'SMART KEY 32 V0_1', -1, 0, 0, 0);
INSERT INTO TavikSmartNewAttrs (AttributeIndex, Attribute, KeyName, V0_1, V1_2, V2_3, V3_4) VALUES (317, 0, 'SMART KEY 33 V0_1', -1, 0, 0, 0);
INSERT INTO TavikSmartNewAttrs (AttributeIndex, Attribute, KeyName, V0_1, V1_2, V2_3, V3_4) VALUES (318, 0, 'SMART KEY 34 V0_1', -1, 0, 0, 0);
INSERT INTO TavikSmartNewAttrs (AttributeIndex, Attribute, KeyName, V0_1, V1_2, V2_3, V3_4) VALUES (319, 0, 'SMART KEY 35 V0_1', -1, 0, 0, 0);
INSERT INTO TavikSmartNewAttrs (AttributeIndex, Attribute, KeyName, V0_1, V1_2, V2_3, V3_4) VALUES (320, 0, 'SMART KEY 36 V0_1', -1, 0, 0, 0);
INSERT INTO TavikSmartNewAttrs (AttributeIndex, Attribute, KeyName, V0_1, V1_2, V2_3, V3_4) VALUES (321, 0, 'SMART KEY 37 V0_1', -1, 0, 0, 0);
INSERT INTO TavikSmartNewAttrs (AttributeIndex, Attribute, KeyName, V0_1, V1_2, V2_3, V3_4) VALUES (322, 0, 'SMART KEY 38 V0_1', -1, 0, 0, 0);
INSERT INTO TavikSmartNewAttrs (AttributeIndex, Attribute, KeyName, V0_1, V1_2, V2_3, V3_4) VALUES (323, 0, 'SMART KEY 39 V0_1', -1, 0, 0, 0);
INSERT INTO TavikSmartNewAttrs (AttributeIndex, Attribute, KeyName, V0_1, V1_2, V2_3, V3_4) VALUES (324, 0, 'SMART KEY 40 V0_1', -1, 0, 0, 0);
INSERT INTO TavikSmartNewAttrs (AttributeIndex, Attribute, KeyName, V0_1, V1_2, V2_3, V3_4) VALUES (325, 0, 'SMART KEY 01 V1_2', 0, -1, 0, 0);
INSERT INTO TavikSmartNewAttrs (AttributeIndex, Attribute, KeyName, V0_1, V1_2, V2_3, V3_4) VALUES (326, 0, 'SMART KEY 01 V2_3', 0, 0, -1, 0);
INSERT INTO TavikSmartNewAttrs (AttributeIndex, Attribute, KeyName, V0_1, V1_2, V2_3, V3_4) VALUES (327, 0, 'SMART KEY 02 V2_3', 0, 0, -1, 0);
INSERT INTO TavikSmartNewAttrs (AttributeIndex, Attribute, KeyName, V0_1, V1_2, V2_3, V3_4) VALUES (328, 0, 'SMART KEY 01 V3_4', 0, 0, 0, -1);
