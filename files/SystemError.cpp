/*
 * Turns an errno value into a French message in one switch: the codes met when reading and writing
 * files each get a fixed text, and any other code falls through to a text ending in its number.
 * Nothing is looked up in the C library's catalogue, so the same number gives the same text on
 * every machine.
 */
#include "SystemError.h"

#include <cerrno>

namespace tavelo {

// An errno alias that equals a listed value (POSIX lets EWOULDBLOCK equal EAGAIN) takes that
// value's case, since a second label with the same value would not compile.
std::string SystemErrorText(int error) {
  switch (error) {
    // Zero means no error was recorded, so the text says only that the error is unknown.
    case 0: return "erreur inconnue";
    case EPERM: return "opération non permise";
    case ENOENT: return "fichier ou dossier introuvable";
    case EINTR: return "opération interrompue";
    case EIO: return "erreur d'entrée-sortie";
    case ENXIO: return "périphérique introuvable";
    case E2BIG: return "liste d'arguments trop longue";
    case EBADF: return "descripteur de fichier non valable";
    case EAGAIN: return "ressource momentanément indisponible";
    case ENOMEM: return "mémoire insuffisante";
    case EACCES: return "permission refusée";
    case EFAULT: return "adresse non valable";
    case EBUSY: return "périphérique ou ressource occupé";
    case EEXIST: return "le fichier existe déjà";
    case EXDEV: return "lien entre systèmes de fichiers impossible";
    case ENODEV: return "périphérique inexistant";
    case ENOTDIR: return "un élément du chemin n'est pas un dossier";
    case EISDIR: return "c'est un dossier";
    case EINVAL: return "argument non valable";
    case ENFILE: return "trop de fichiers ouverts sur le système";
    case EMFILE: return "trop de fichiers ouverts";
    case ETXTBSY: return "fichier exécutable occupé";
    case EFBIG: return "fichier trop grand";
    case ENOSPC: return "plus de place sur le disque";
    case ESPIPE: return "déplacement impossible dans ce fichier";
    case EROFS: return "système de fichiers en lecture seule";
    case EMLINK: return "trop de liens";
    case EPIPE: return "tube rompu";
    case ENAMETOOLONG: return "nom de fichier trop long";
    case ENOTEMPTY: return "dossier non vide";
    case ELOOP: return "trop de niveaux de liens symboliques";
    case EOVERFLOW: return "valeur trop grande";
    case EDQUOT: return "quota de disque dépassé";
    case ESTALE: return "fichier réseau périmé";
    case ETIMEDOUT: return "délai dépassé";
    case ECONNREFUSED: return "connexion refusée";
    case EHOSTUNREACH: return "hôte inaccessible";
    case ENETUNREACH: return "réseau inaccessible";
    case EOPNOTSUPP: return "opération non prise en charge";
    case ENOEXEC: return "format d'exécutable non reconnu";
    // For example, error 999 gives "erreur système 999", so an unnamed code can still be traced.
    default: return "erreur système " + std::to_string(error);
  }
}

}  // namespace tavelo
