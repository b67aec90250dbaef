# Precompiled headers: the Qt and test-framework headers that most files include are parsed once per
# target instead of once per file, which is most of the compile time of a form or a test.
option(PALQUIN_PCH "Precompile the common Qt headers" ON)

set(PALQUIN_PCH_core
  <QByteArray> <QByteArrayView> <QCoreApplication> <QDateTime> <QDir> <QElapsedTimer> <QFile> <QFileInfo>
  <QHash> <QList> <QObject> <QRegularExpression> <QString> <QStringList> <QTimer> <QVariant>
  <functional> <memory> <string> <vector>)
set(PALQUIN_PCH_gui ${PALQUIN_PCH_core}
  <QAction> <QApplication> <QCheckBox> <QComboBox> <QDialog> <QGridLayout> <QGroupBox> <QHBoxLayout>
  <QHeaderView> <QKeyEvent> <QLabel> <QLineEdit> <QMenu> <QPushButton> <QRadioButton> <QTabWidget>
  <QTableView> <QVBoxLayout> <QWidget>)
set(PALQUIN_PCH_test <QTest> <gtest/gtest.h>)

# palquin_precompile(target core|gui [test]): the header sets a target's files may all see.
function(palquin_precompile target)
  if(NOT PALQUIN_PCH)
    return()
  endif()
  set(headers "")
  foreach(set IN LISTS ARGN)
    list(APPEND headers ${PALQUIN_PCH_${set}})
  endforeach()
  target_precompile_headers(${target} PRIVATE ${headers})
endfunction()
