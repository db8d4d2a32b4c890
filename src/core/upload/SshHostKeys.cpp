/*
 * Reads a connected server's public key into a HostKey made of its type name and SHA-256
 * fingerprint. It also builds the comma-separated host-key algorithm list that puts a recorded key
 * type first.
 */
#include "SshHostKeys.h"

#include <QList>

#include <libssh/libssh.h>
#include <memory>

namespace {
struct KeyFree
{
    void operator()(ssh_key key) const { ssh_key_free(key); }
};

// libssh 0.10's defaults, strongest first; SHA-1 "ssh-rsa" signatures stay off.
const QList<QByteArray> defaultAlgorithms = {
    "ssh-ed25519",         "ecdsa-sha2-nistp521", "ecdsa-sha2-nistp384",
    "ecdsa-sha2-nistp256", "rsa-sha2-512",        "rsa-sha2-256",
};

// A key type names its signature algorithms; only RSA keys sign under other names.
QList<QByteArray> algorithmsOf(const QByteArray& keyType)
{
    // An RSA key can be shown under either SHA-2 signature name, so both are put first.
    if (keyType == "ssh-rsa") {
        return {"rsa-sha2-512", "rsa-sha2-256"};
    }
    return {keyType};
}
} // namespace

std::optional<HostKey> SshHostKeys::offered(ssh_session_struct* session)
{
    ssh_key raw = nullptr;
    if (ssh_get_server_publickey(session, &raw) != SSH_OK) {
        return std::nullopt;
    }
    const std::unique_ptr<ssh_key_struct, KeyFree> key(raw);
    unsigned char* hash = nullptr;
    size_t length = 0;
    if (ssh_get_publickey_hash(key.get(), SSH_PUBLICKEY_HASH_SHA256, &hash, &length) != 0) {
        return std::nullopt;
    }
    // "SHA256:" and unpadded base64, as ssh-keygen -l prints it.
    char* text = ssh_get_fingerprint_hash(SSH_PUBLICKEY_HASH_SHA256, hash, length);
    ssh_clean_pubkey_hash(&hash);
    HostKey offered{QString::fromLatin1(ssh_key_type_to_char(ssh_key_type(key.get()))),
                    QString::fromLatin1(text ? text : "")};
    ssh_string_free_char(text);
    // A missing fingerprint text counts as no key, so a HostKey with an empty fingerprint is never
    // returned.
    if (offered.fingerprint.isEmpty()) {
        return std::nullopt;
    }
    return offered;
}

QByteArray SshHostKeys::algorithmsPreferring(const QString& keyType)
{
    const QList<QByteArray> first = algorithmsOf(keyType.toLatin1());
    // A type outside the default list, e.g. "ssh-dss", gives an empty result.
    // "ecdsa-sha2-nistp256" gives that name followed by the five other defaults in their order:
    // "ecdsa-sha2-nistp256,ssh-ed25519,ecdsa-sha2-nistp521,ecdsa-sha2-nistp384,rsa-sha2-512,rsa-sha2-256".
    if (!defaultAlgorithms.contains(first.constFirst())) {
        return {};
    }
    QList<QByteArray> ordered = first;
    for (const QByteArray& algorithm : defaultAlgorithms) {
        if (!ordered.contains(algorithm)) {
            ordered.append(algorithm);
        }
    }
    return ordered.join(',');
}
