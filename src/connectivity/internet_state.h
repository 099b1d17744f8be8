#pragma once

#include <QString>

// What the program knows of the network and the internet, for every part of it: the connection
// check sets them, the feedback mail reads them. Used on the user-interface thread only.
enum class TNetworkState { Desconhecido, Up, Down };
enum class TInternetState { Desconhecido, OK, SemConexao };

TNetworkState networkState();
void setNetworkState(TNetworkState state);

TInternetState internetState();
void setInternetState(TInternetState state);
// The internet flag: true exactly while the last check found the internet.
bool internetFlag();

// "Desconhecido", "OK", "Sem conexão".
QString internetStateText(TInternetState state);
