/*
 * Implements the scrambling declared in EncryptIt.h. Each output byte is the input byte XORed with
 * the high byte of a 16-bit state. The state then advances on the scrambled byte, which Encrypt
 * has just produced and Decrypt has just read, so both sides step through the same states.
 */
#include "station/EncryptIt.h"

namespace {

// All state arithmetic wraps at 16 bits.
quint16 next(quint16 state, quint8 scrambled, quint16 multiplier, quint16 addend) {
    // The sum is cut to 16 bits before the multiply, and the 32-bit product plus addend is then
    // masked back to 16 bits.
    return static_cast<quint16>(
        (static_cast<quint32>(static_cast<quint16>(state + scrambled)) * multiplier + addend) & 0xFFFFu);
}

} // namespace

QByteArray Decrypt(const QByteArray& S, quint16 Key, quint16 Multiplier, quint16 Addend) {
    QByteArray out(S.size(), Qt::Uninitialized);
    quint16 state = Key;
    for (qsizetype i = 0; i < S.size(); ++i) {
        const auto b = static_cast<quint8>(S[i]);
        out[i] = static_cast<char>(b ^ (state >> 8));
        state = next(state, b, Multiplier, Addend);
    }
    return out;
}

QByteArray Encrypt(const QByteArray& S, quint16 Key, quint16 Multiplier, quint16 Addend) {
    QByteArray out(S.size(), Qt::Uninitialized);
    quint16 state = Key;
    for (qsizetype i = 0; i < S.size(); ++i) {
        const auto c = static_cast<quint8>(static_cast<quint8>(S[i]) ^ (state >> 8));
        out[i] = static_cast<char>(c);
        state = next(state, c, Multiplier, Addend);
    }
    return out;
}
