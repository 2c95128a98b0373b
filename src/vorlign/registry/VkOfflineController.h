#pragma once
// The offline configuration command's work after its dialog: a new offline
// system controller of the entity class and configuration version, or the
// registry's one of the same kind when it holds one already.
#include <cstdint>
#include <memory>

class CVkHASystemControllerVT;

// thirdVariant: the dialog's choice of the third-variant model ("Saltor3000").
// Null only after a reported error.
std::shared_ptr<CVkHASystemControllerVT> CreateOfflineController(int32_t entityClass, int version, bool thirdVariant);
