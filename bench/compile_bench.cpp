// Compiles the largest project the device takes (250 receive and 250 transmit frames, 4623
// mapping rows: an image of 65524 bytes, the most that 12-byte mapping rows reach below the
// device's 65535) and prints the time of a whole compilation
// next to the time of only building the image in memory and of only parsing the same five
// documents. Median of several runs, in ms.
//
//   compile_bench [RUNS]

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "common/xml_document.h"
#include "configurator/compiler/image_compiler.h"
#include "configurator/documents/document_schema.h"
#include "configurator/variants/variant_registry.h"

namespace {

using weaver::DocumentId;

// Must list the same five documents that writeLargestProject writes, because the parse-only
// measurement loads each entry and aborts when one does not load.
constexpr DocumentId kDocuments[] = {DocumentId::ParGen, DocumentId::J1939Receive,
                                     DocumentId::J1939Transmit, DocumentId::DefineJ1939Rec,
                                     DocumentId::DefineJ1939Tra};

void writeText(const std::filesystem::path& file, const std::string& text) {
    // The temporary stream closes at the end of this statement, so the text is out of its buffer
    // before a later step reads the file.
    std::ofstream(file, std::ios::binary) << text;
}

// The documents as the editors write them: one element per row, values as attributes.
void writeLargestProject(const std::filesystem::path& dir) {
    // Creates dir itself along the way, which the writes need because ofstream makes no folders.
    std::filesystem::create_directories(dir / "bin");
    writeText(weaver::documentPath(dir, DocumentId::ParGen),
              "<ParGen><J1939_BAUDRATE>5</J1939_BAUDRATE><J1939_TIMEOUT>1000</J1939_TIMEOUT>"
              "<MODBUS_SLAVE_BAUDRATE>7</MODBUS_SLAVE_BAUDRATE>"
              "<MODBUS_SLAVE_IDDEVICE>1</MODBUS_SLAVE_IDDEVICE></ParGen><!--Weaver-->");
    std::string receive = "<J1939_Receive>";
    std::string transmit = "<J1939_Transmit>";
    // Row n gives both frames the same PGN, 61440 + n, so the numbers run from 61440 to 61689
    // without a repeat. Every tenth receive frame has TransportProtocol Y: n = 0, 10, ..., 240, 25
    // in all.
    for (int n = 0; n < 250; ++n) {
        const std::string pgn = std::to_string(61440 + n);
        receive += "<Frame Mnemonic=\"RX" + std::to_string(n) + "\" DataPage=\"0\" PGN=\"" + pgn +
                   "\" SourceAddress=\"" + std::to_string(n % 254) + "\" TransportProtocol=\"" +
                   (n % 10 == 0 ? "Y" : "N") +
                   "\" StartByte=\"1\" NumBytes=\"20\" CancelData=\"N\"/>";
        transmit += "<Frame Mnemonic=\"TX" + std::to_string(n) +
                    "\" Priority=\"6\" DataPage=\"0\" PGN=\"" + pgn +
                    "\" SourceAddress=\"128\" TransmitionType=\"ON TIMER\" SendTimer=\"100\"/>";
    }
    writeText(weaver::documentPath(dir, DocumentId::J1939Receive),
              receive + "</J1939_Receive><!--Weaver-->");
    writeText(weaver::documentPath(dir, DocumentId::J1939Transmit),
              transmit + "</J1939_Transmit><!--Weaver-->");
    for (const auto& [mapping, count] : {std::pair{DocumentId::DefineJ1939Rec, 2312},
                                         std::pair{DocumentId::DefineJ1939Tra, 2311}}) {
        std::string rows = "<Define>";
        for (int n = 0; n < count; ++n) {
            // The frame number wraps at the 250 frames written above: row 250 goes back to frame
            // 0. With 2312 rows, nine full rounds take 2250 and the last 62 give frames 0 to 61 a
            // tenth row.
            rows += "<Map Num_Frame=\"" + std::to_string(n % 250) + "\" Mod_Index=\"" +
                    std::to_string(n) +
                    "\" Byte_HiPart=\"1\" Byte_LoPart=\"2\" Send_on_Write=\"1\"/>";
        }
        writeText(weaver::documentPath(dir, mapping), rows + "</Define><!--Weaver-->");
    }
}

// Times each call of work on its own and returns a middle value, which a few slow runs hardly
// move. runs must be at least 1, or the index at the end has no element to name.
template <typename Work>
double medianMs(int runs, Work work) {
    std::vector<double> times;
    for (int run = 0; run < runs; ++run) {
        const auto start = std::chrono::steady_clock::now();
        work();
        times.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count());
    }
    std::sort(times.begin(), times.end());
    // With 21 runs this is index 10, the exact middle; an even count takes the upper of the two
    // middle values, index 2 of 4.
    return times[times.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    // atoi gives 0 for text that is no number, and max lifts that and negative counts to 1, which
    // medianMs needs.
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 21;
    // The process id keeps two benchmarks running at once out of each other's folder.
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("weaver-bench-" + std::to_string(::getpid()));
    writeLargestProject(dir);

    weaver::ImageFiles images;
    std::uintmax_t imageSize = 0;
    const double compileMs = medianMs(runs, [&] {
        const auto files = weaver::CompileProject(weaver::variantRecord(0).image(), dir, images);
        imageSize = std::filesystem::file_size(files.front());
    });
    const double buildMs =
        medianMs(runs, [&] { weaver::BuildImage(weaver::variantRecord(0).image(), dir, images); });
    const double parseMs = medianMs(runs, [&] {
        for (DocumentId document : kDocuments) {
            if (!weaver::loadXmlFile(weaver::documentPath(dir, document)).ok()) std::abort();
        }
    });
    // Only now can the folder go, since all three measurements read the project from it.
    std::filesystem::remove_all(dir);

    std::printf(
        "largest project: 250 receive + 250 transmit frames, 4623 mapping rows, image %ju bytes\n",
        imageSize);
    std::printf("compile and write: %.2f ms (median of %d)\n", compileMs, runs);
    std::printf("compile only:      %.2f ms (median of %d)\n", buildMs, runs);
    std::printf("parse only:        %.2f ms (median of %d)\n", parseMs, runs);
    return 0;
}
