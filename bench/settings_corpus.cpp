/*
 * Builds two renderings of one random settings tree: a CR LF settings document and an XML file
 * with the same sections, headers and keys. A seeded splitmix64 generator drives every choice, so
 * the same seed and target give identical bytes on every platform. TBuilder appends to both
 * strings in lockstep. Only the settings document's size is compared with the target, and only
 * between headers and sections, so the output runs past the target by at most one header plus
 * closing tags. Each key draws a type by a weighted roll, then a value of that type.
 */
#include "settings_corpus.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

// splitmix64: fixed sequence on every platform, unlike std:: distributions.
class TRandom {
public:
    // The seed is used directly as the state. next() adds its increment before mixing, so seed 0
    // still yields varied output.
    explicit TRandom(std::uint64_t seed) : m_state(seed) {}
    std::uint64_t next() {
        // Advances the state by a fixed odd constant, then mixes it with two xor-shift-multiply
        // rounds and a final xor-shift.
        std::uint64_t z = (m_state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // Returns a value in [0, n). n must not be zero.
    unsigned below(unsigned n) { return unsigned(next() % n); }
    // N is deduced from the array, so every table entry can be drawn.
    template <std::size_t N> std::string_view pick(const std::string_view (&a)[N]) {
        return a[below(N)];
    }

private:
    std::uint64_t m_state;
};

const std::string_view kSectionWords[] = {
    "ProgSet", "Janela", "Alertas", "CheckLan",  "Processos", "Rede",     "Backup",  "Teclado",
    "Monitor", "Agenda", "Plugins", "Historico", "Impressao", "Servicos", "Usuario", "Tema"};
const std::string_view kHeaderWords[] = {"Settings", "Posicao",    "Cores",        "Fontes",
                                         "Atalhos",  "Filtros",    "Intervalos",   "Caminhos",
                                         "Listas",   "Permissoes", "Notificacoes", "Servidor",
                                         "Cache",    "Log",        "Janelas",      "Geral"};
const std::string_view kKeyHeads[] = {"Ativo", "Sempre", "Interval", "AskTo", "TimeTo",  "Max",
                                      "Min",   "Ultimo", "Mostrar",  "Usar",  "Caminho", "Nome",
                                      "Cor",   "Fonte",  "Tamanho",  "Porta", "Limite",  "Exibir"};
const std::string_view kKeyTails[] = {
    "Visivel",  "Auto",  "Kill", "KillG",  "Largura", "Altura", "Topo",  "Esquerda", "Arquivo",
    "Servidor", "Icone", "Som",  "Alerta", "Tempo",   "Fundo",  "Texto", "Barra",    "Menu"};
const std::string_view kTexts[] = {"C:\\Program Files\\Norva\\plugins\\monitor.dll",
                                   "/home/ana/.config/norva/layout.dat",
                                   "Notepad - sem titulo.txt",
                                   "Segoe UI",
                                   "DejaVu Sans Mono",
                                   "http://intranet.local/status",
                                   "explorer.exe",
                                   "Relatorio mensal de vendas (final)",
                                   "#FF8800",
                                   "clWindowText",
                                   "\\\\servidor\\compartilhado\\backup",
                                   "Ctrl+Shift+K",
                                   "pt-BR",
                                   "Atualizacao pendente"};
const std::string_view kItems[] = {"explorer.exe", "chrome.exe",  "firefox",     "code",
                                   "thunderbird",  "soffice.bin", "gnome-shell", "slack",
                                   "teams.exe",    "outlook.exe", "vlc",         "steam",
                                   "spotify",      "zoom",        "keepassxc"};
const std::string_view kTypes[] = {"Integer", "String", "Boolean", "Float", "Mult"};

// Escapes only &, <, > and the double quote. Every other byte, including UTF-8 sequences and
// backslashes, is copied as is.
void appendXmlText(std::string &out, std::string_view text) {
    for (char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            out += c;
        }
    }
}

class TBuilder {
public:
    TBuilder(TSettingsCorpus &out, unsigned seed) : m_out(out), m_random(seed) {}

    void run(std::size_t target) {
        std::string &d = m_out.document;
        std::string &x = m_out.xml;
        // Both strings overshoot the target, so each reserves 64 KiB beyond it to avoid a late
        // reallocation.
        d.reserve(target + (64 << 10));
        x.reserve(target + (64 << 10));
        // The two roots differ: only the xml string gets a declaration, and its Manager tag
        // carries just the Desc attribute.
        d += "\r\n<Manager Norva Tools Desc=\"Settings de teste\">\r\n";
        x += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<Manager Desc=\"Settings de "
             "teste\">\r\n";
        // The section index is appended to the drawn word, keeping section names unique even when
        // a word repeats.
        for (unsigned s = 0; d.size() < target; ++s) {
            const std::string name = std::string(m_random.pick(kSectionWords)) + std::to_string(s);
            d += "<Section Nome=\"" + name + "\">\r\n";
            x += "<Section Nome=\"" + name + "\">\r\n";
            // 8 to 31 headers per section. The inner size check can cut a section short, but its
            // closing tag is still written.
            const unsigned headers = 8 + m_random.below(24);
            for (unsigned h = 0; h < headers && d.size() < target; ++h)
                header(std::string(m_random.pick(kHeaderWords)) + std::to_string(h));
            d += "</Section>\r\n";
            x += "</Section>\r\n";
        }
        d += "</Manager>\r\n";
        x += "</Manager>\r\n";
    }

private:
    void header(const std::string &nameArg) {
        std::string &d = m_out.document;
        std::string &x = m_out.xml;
        d += "  <Header Nome=\"" + nameArg + "\">\r\n";
        x += "  <Header Nome=\"" + nameArg + "\">\r\n";
        // 4 to 43 keys per header. All of them are written even after the target is passed.
        const unsigned keys = 4 + m_random.below(40);
        for (unsigned k = 0; k < keys; ++k) {
            // The index keeps names unique inside the header, as a repeated name would merge.
            const std::string name = std::string(m_random.pick(kKeyHeads)) +
                                     std::string(m_random.pick(kKeyTails)) + std::to_string(k);
            // roll is 0..99: Integer for 0–29, String for 30–59, Boolean for 60–84, Float for
            // 85–94 and Mult for 95–99.
            const unsigned roll = m_random.below(100);
            const std::string_view type = roll < 30   ? kTypes[0]
                                          : roll < 60 ? kTypes[1]
                                          : roll < 85 ? kTypes[2]
                                          : roll < 95 ? kTypes[3]
                                                      : kTypes[4];
            d += "    <Key Nome=\"" + name + "\" Tipo=\"" + std::string(type) + "\">\r\n";
            // No line break after the XML start tag, so the element text is exactly the value. For
            // Mult, the break and a four-space indent frame the Item lines instead.
            x += "    <Key Nome=\"" + name + "\" Tipo=\"" + std::string(type) + "\">";
            if (type == "Mult") {
                // 2 to 8 items. The document gets one bare item per line, and the XML gets one
                // escaped Item element per item.
                const unsigned items = 2 + m_random.below(7);
                x += "\r\n";
                for (unsigned i = 0; i < items; ++i) {
                    const std::string_view item = m_random.pick(kItems);
                    d += item;
                    d += "\r\n";
                    x += "      <Item>";
                    appendXmlText(x, item);
                    x += "</Item>\r\n";
                }
                x += "    ";
            } else {
                const std::string value = valueOf(type);
                d += "      " + value + "\r\n";
                appendXmlText(x, value);
            }
            d += "    </key>\r\n";
            x += "</Key>\r\n";
            // A Mult key counts once, however many items it holds.
            ++m_out.keys;
        }
        d += "  </Header>\r\n";
        x += "  </Header>\r\n";
    }

    std::string valueOf(std::string_view type) {
        if (type == "Integer")
            return std::to_string(int(m_random.below(200000)) - 1000);
        if (type == "Boolean")
            return m_random.below(2) ? "True" : "False";
        if (type == "Float") {
            // Two decimals, written as the writer writes reals (no trailing zeros).
            const unsigned cents = m_random.below(1000000);
            // Example: cents 123405 gives "1234.05", 123450 gives "1234.5" and 123400 gives
            // "1234". The tens digit is always written once a fraction exists, and the units digit
            // only when non-zero.
            std::string v = std::to_string(cents / 100);
            if (cents % 100) {
                v += '.';
                v += char('0' + cents % 100 / 10);
                if (cents % 10)
                    v += char('0' + cents % 10);
            }
            return v;
        }
        // The String type, and any type not matched above, picks one of the fixed texts.
        return std::string(m_random.pick(kTexts));
    }

    TSettingsCorpus &m_out;
    TRandom m_random;
};

} // namespace

TSettingsCorpus makeSettingsCorpus(std::size_t targetBytes, unsigned seed) {
    TSettingsCorpus corpus;
    // The builder fills corpus through its reference before corpus is returned.
    TBuilder(corpus, seed).run(targetBytes);
    return corpus;
}

bool benchSmoke() {
    // An empty value or "0" counts as unset here. searchBenchSmoke, by contrast, accepts any value
    // at all.
    const char *v = std::getenv("NORVA_BENCH_SMOKE");
    return v && *v && std::string_view(v) != "0";
}

std::size_t benchCorpusBytes() {
    // 1 MiB in a smoke run, 10 MiB otherwise.
    return benchSmoke() ? (std::size_t(1) << 20) : (std::size_t(10) << 20);
}
