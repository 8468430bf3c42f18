// What the mission (countdown, popup, end screens) asks of the flight world: the ship's control
// and body, the pointer, the UFO, its proximity check and beep, and the guidance arrow. The
// flight world implements it; the mission finds it among the scene's components, so this
// subsystem never reaches into the flight world's classes.
#pragma once
#include <string>

namespace agente {

class IMissionFlight {
public:
    virtual ~IMissionFlight() = default;

    // The ship's control component (the player's steering).
    virtual void SetControloNave(bool ligado) = 0;
    // Saves the ship body's position, rotation, kinematic and gravity flags and constraints and
    // holds it still; LibertarNave restores them with both velocities zero.
    virtual void CongelarNave() = 0;
    virtual void LibertarNave() = 0;
    // Pointer lock: captured while flying, freed for the popup. Without a pointer capture in the
    // scene both do nothing.
    virtual void CapturarPonteiro() = 0;
    virtual void LibertarPonteiro() = 0;
    virtual bool TemCapturaPonteiro() const = 0;
    // The UFO proximity check, and the proximity beep with it.
    virtual void SetProximidade(bool ligada) = 0;
    virtual void SetBipProximidade(bool ligado) = 0;
    // The proximity check may fire again.
    virtual void RearmarProximidade() = 0;
    // The UFO placed elsewhere (it keeps its visibility), the spawner on or off, the UFO shown.
    virtual void MoverUfo() = 0;
    virtual void SetSpawn(bool ligado) = 0;
    virtual void SetUfoVisivel(bool visivel) = 0;
    // The guidance arrow at its "after" opacity (shown) or its "before" one (faded).
    virtual void SetSetaVisivel(bool visivel) = 0;
};

}  // namespace agente
