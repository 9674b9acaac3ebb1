// A fuzz target's checks over the files given, without libFuzzer: each file
// goes to LLVMFuzzerTestOneInput as libFuzzer would give it, so that every
// build of the tests replays the corpus. Its name goes to the error output
// first, so that a finding names its input.
//
//   <target>_replay FILE_OR_DIRECTORY...

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdint>
#include <cstdio>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv);
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size);

int main(int argc, char *argv[])
{
    LLVMFuzzerInitialize(&argc, &argv);
    QStringList files;
    for (int i = 1; i < argc; ++i) {
        const QString path = QFile::decodeName(argv[i]);
        if (!QFileInfo(path).isDir()) {
            files += path;
            continue;
        }
        const QDir directory(path);
        for (const QString &name : directory.entryList(QDir::Files, QDir::Name))
            files += directory.filePath(name);
    }
    if (files.isEmpty()) {
        std::fprintf(stderr, "usage: %s FILE_OR_DIRECTORY...\n", argv[0]);
        return 2;
    }
    for (const QString &path : std::as_const(files)) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "cannot read %s\n", qPrintable(path));
            return 1;
        }
        const QByteArray input = file.readAll();
        std::fprintf(stderr, "%s\n", qPrintable(path));
        LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t *>(input.constData()), size_t(input.size()));
    }
    return 0;
}
