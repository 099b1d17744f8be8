#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>

#include <functional>
#include <optional>
#include <vector>

class TdmNVTools;
class QSqlDatabase;

// The result of the database operations.
enum TBDQueryResponse { qbdOK, qbdFail, qbdExist, qbdNoExist, qbdUnknow };
QString queryResponseName(TBDQueryResponse response);

// The error callback: the operation's name and the message.
using TBDEvent = std::function<void(const QString &proc, const QString &mess)>;

// The last database message, one text for the whole program.
QString lastDatabaseMessage();
void setLastDatabaseMessage(const QString &mess);

// A person: a name and an e-mail address, looked up by the address.
class TPessoa {
public:
    explicit TPessoa(TdmNVTools *dm);
    virtual ~TPessoa() = default;

    TBDQueryResponse pessBDFind();
    TBDQueryResponse pessBDAdd();
    TBDQueryResponse pessBDAlt();
    // Deletes the person and, in the same transaction, the logins that still name it.
    TBDQueryResponse pessBDDel();
    // Reads the person with the given code.
    bool pessPopulate(int cod);

    TBDEvent bdEvent() const { return m_bdEvent; }
    void setBDEvent(TBDEvent event) { m_bdEvent = std::move(event); }
    int pessCodInBD() const { return m_pessCodInBD; }
    void setPessCodInBD(int cod) { m_pessCodInBD = cod; }
    QString pessNome() const { return m_nome; }
    void setPessNome(const QString &nome) { m_nome = nome; }
    QString pessEmail() const { return m_email; }
    void setPessEmail(const QString &email) { m_email = email; }
    bool pessDeleted() const { return m_pessDeleted; }
    void setPessDeleted(bool deleted) { m_pessDeleted = deleted; }

protected:
    // Stores the message; calls the callback unless told not to.
    void report(const QString &mess, bool callback = true);
    bool connected();
    TBDQueryResponse pessFindIn(QSqlDatabase &db);
    TBDQueryResponse pessAltIn(QSqlDatabase &db);

    TdmNVTools *m_dm;
    int m_pessCodInBD = -1;
    QString m_nome, m_email;
    bool m_pessDeleted = false;
    QString m_procName;
    TBDEvent m_bdEvent;
};

// A login: a person with a user name, a password (plain in memory only, sealed in the
// database) and six permission flags.
class TLogin : public TPessoa {
public:
    explicit TLogin(TdmNVTools *dm);

    TBDQueryResponse logBDFind();
    TBDQueryResponse logBDAdd();
    TBDQueryResponse logBDAlt();
    // Deletes the logins of the user name; their person too when no other login names it.
    TBDQueryResponse logBDDel();
    bool logPopulate(const QString &userName);

    bool logado() const { return m_logado; }
    void setLogado(bool on) { m_logado = on; }
    int logCodInBD() const { return m_logCodInBD; }
    void setLogCodInBD(int cod) { m_logCodInBD = cod; }
    int logCodPess() const { return m_logCodPess; }
    void setLogCodPess(int cod) { m_logCodPess = cod; }
    QString logUserName() const { return m_userName; }
    void setLogUserName(const QString &name) { m_userName = name; }
    QString logSenha() const { return m_senha; }
    void setLogSenha(const QString &senha) { m_senha = senha; }
    bool logResumo() const { return m_resumo; }
    void setLogResumo(bool on) { m_resumo = on; }
    bool logConta() const { return m_conta; }
    void setLogConta(bool on) { m_conta = on; }
    bool logPrivilegios() const { return m_privilegios; }
    void setLogPrivilegios(bool on) { m_privilegios = on; }
    bool logInsercao() const { return m_insercao; }
    void setLogInsercao(bool on) { m_insercao = on; }
    bool logAlteracao() const { return m_alteracao; }
    void setLogAlteracao(bool on) { m_alteracao = on; }
    bool logExclusao() const { return m_exclusao; }
    void setLogExclusao(bool on) { m_exclusao = on; }
    bool logDeleted() const { return m_logDeleted; }
    void setLogDeleted(bool on) { m_logDeleted = on; }

    // Fills the fields from a row of "login" (columns as in the select of the login list).
    void takeRow(int codLogin, int codPessoa, const QString &usuario, const QVariant &senha,
                 const bool flags[6]);

private:
    std::optional<QByteArray> sealedPassword() const;

    int m_logCodInBD = -1;
    int m_logCodPess = -1;
    QString m_userName, m_senha;
    bool m_resumo = false, m_conta = false, m_privilegios = false, m_insercao = false,
         m_alteracao = false, m_exclusao = false;
    bool m_logDeleted = false;
    bool m_logado = false;
    bool m_senhaLost = false;
};

using TLogins = std::vector<TLogin>;

// The logins read from the database, in memory.
class TLoginMan {
public:
    explicit TLoginMan(TdmNVTools *dm);

    TBDQueryResponse logBDFind();
    TBDQueryResponse logExist();
    // Index of the login with the same login code, made current; -1 when none.
    int logFind(const TLogin &logInfo);
    int logAdd(const TLogin &logInfo);
    int logAlt(const TLogin &logInfo);
    int logUPD();
    int setLogado(const TLogin &logInfo, bool logado);

    const TLogins &logins() const { return m_logins; }
    int count() const { return int(m_logins.size()); }
    int index() const { return m_index; }
    const TLogin *current() const;
    TBDEvent bdEvent() const { return m_bdEvent; }
    void setBDEvent(TBDEvent event) { m_bdEvent = std::move(event); }

private:
    void report(const QString &mess);

    TdmNVTools *m_dm;
    TLogins m_logins;
    std::optional<TLogin> m_loginAtu;
    int m_index = -1;
    QString m_procName;
    TBDEvent m_bdEvent;
};
