#include "app/Main.h"

int main(int argc, char** argv) {
  return fc::app::Main(argc, argv);
}
