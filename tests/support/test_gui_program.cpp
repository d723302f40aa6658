// A minimal window program: the program-type tests need a real executable
// linked against a GUI toolkit.
#include <QApplication>
#include <QLabel>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QLabel label("QX test");
  label.show();
  return app.exec();
}
