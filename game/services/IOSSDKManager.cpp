/*
 * Creates the iOS manager's object on demand and logs payment requests; Pay contacts no store and
 * reports no result.
 */
#include "game/services/IOSSDKManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/services/IosGameCallBack.h"

IOSSDKManager& IOSSDKManager::Instance() {
    if (!instance) {
        auto* go = eng::GameObject::create(std::string(kObjectName));
        instance = go->addComponent<IOSSDKManager>();
        eng::GameObject::dontDestroyOnLoad(go);
        // Called for its side effect: the receiver exists as soon as the manager does, before a
        // caller can use the returned reference.
        IosGameCallBack::Instance();
    }
    return *instance;
}

void IOSSDKManager::Pay(const std::string& productId, const std::string& productName,
                        const std::string& productDesc, int price, int buyNum) {
    QC_LOG_INFO("productId:{},productName:{},productDesc:{},price:{},buyNum:{}", productId, productName,
                productDesc, price, buyNum);
}
