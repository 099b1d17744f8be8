/*
 * Keeps the program-wide network and internet states in two file-scope variables, both starting as
 * Desconhecido, read and written only through these functions.
 */
#include "connectivity/internet_state.h"

namespace {
TNetworkState g_network = TNetworkState::Desconhecido;
TInternetState g_internet = TInternetState::Desconhecido;
} // namespace

TNetworkState networkState() {
    return g_network;
}

void setNetworkState(TNetworkState state) {
    g_network = state;
}

TInternetState internetState() {
    return g_internet;
}

void setInternetState(TInternetState state) {
    g_internet = state;
}

bool internetFlag() {
    return g_internet == TInternetState::OK;
}

// Any value outside the listed cases also falls through to "Desconhecido".
QString internetStateText(TInternetState state) {
    switch (state) {
    case TInternetState::OK:
        return QStringLiteral("OK");
    case TInternetState::SemConexao:
        return QStringLiteral("Sem conexão");
    case TInternetState::Desconhecido:
        break;
    }
    return QStringLiteral("Desconhecido");
}
