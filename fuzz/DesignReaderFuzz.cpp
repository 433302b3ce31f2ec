#include "fuzz/DesignReaderFuzz.h"

#include "document/ArchiveReader.h"
#include "document/ArchiveWriter.h"
#include "document/DesignFile.h"

#include <QByteArrayView>

#include <cstdlib>

namespace vormica::fuzz {

namespace {
// The code pages of the user-interface languages, so one-byte strings meet
// every decoder.
constexpr int kCodePages[] = {1252, 1251, 936, 950, 932, 949};

QByteArray WriteBack(const document::DesignFile &file)
{
    document::ArchiveWriter writer;
    file.Write(writer);
    return writer.TakeBytes();
}
} // namespace

int FuzzDesignReader(const uint8_t *data, size_t size)
{
    const QByteArrayView bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    document::ArchiveReader reader(bytes, kCodePages[size % std::size(kCodePages)]);
    document::DesignFile file;
    if (!document::DesignFile::Read(reader, file)) {
        if (reader.Ok()) // a refusal always says why
            std::abort();
        return 0;
    }
    if (reader.Position() > bytes.size())
        std::abort();

    // Written again, the design reads back whole, and writes the same bytes.
    const QByteArray written = WriteBack(file);
    document::ArchiveReader again(written);
    document::DesignFile back;
    if (!document::DesignFile::Read(again, back) || again.Remaining() != 0)
        std::abort();
    if (WriteBack(back) != written)
        std::abort();
    if (back.pictureBytes != file.pictureBytes || back.textTag.text != file.textTag.text ||
        !(back.textTag.font == file.textTag.font))
        std::abort();
    return 0;
}

} // namespace vormica::fuzz
