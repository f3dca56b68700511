#pragma once

#include "engine/Component.h"
#include "engine/Graphics.h"
#include "engine/Scheduler.h"
#include "engine/Sprite.h"

#include <string>

namespace bw {

class Node;
class Routine;

// Keeps a button in step with the availability of a rewarded advert: while there is none the button shows its
// inactive picture and material and takes no clicks. Polls the adverts every frame while enabled.
class RewardedVideoButton : public Component
{
public:
    struct Parts
    {
        Node* RvAvailableRoot = nullptr;
        Node* RvNotAvailableRoot = nullptr;
        Image* ButtonImage = nullptr;
        SpritePtr InactiveSprite;
        ImageMaterial InactiveMaterial = ImageMaterial::Grayscale;
    };

    // The image's picture at this point is the one shown while an advert is available.
    explicit RewardedVideoButton(const Parts& parts);

    void Initialize(std::string videoPlace);
    void SetState(bool isRewardedAvailable);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void StartPoll();
    void StopPoll();
    Routine Poll();

    Node* m_rvAvailableRoot;
    Node* m_rvNotAvailableRoot;
    Image* m_buttonImage;
    SpritePtr m_inactiveSprite;
    ImageMaterial m_inactiveMaterial;
    std::string m_videoPlace;
    SpritePtr m_activeSprite;
    RoutineHandle m_poll;
};

} // namespace bw
